// Building the translation rows from the loaded interface models: member,
// parameter and constant rows with their suggested names and descriptions.
#include <set>
#include <utility>

#include "text/gbk.h"
#include "typemodel/load_control.h"
#include "typemodel/placeholder_names.h"
#include "typemodel/type_scopes.h"
#include "typemodel/type_support.h"

namespace ocx {

namespace {

// Whether a name holds a '.': a byte below 0x40 is never the second byte of
// a double-byte character, so a plain scan of the bytes finds what a scan
// by characters would, without a library call for every short name.
bool HasDot(std::string_view name) {
  for (char c : name)
    if (c == '.') return true;
  return false;
}

struct Sources {
  const NameSuggestions* memory;
  const NameSuggestions* fallback;
};

void Suggest(const Sources& sources, const std::string& shortKey, TableRow& row) {
  if (sources.memory && !shortKey.empty())
    sources.memory->Suggest(shortKey, &row.name, &row.description);
}

// What the first sources left empty, from the last one.
void FillGaps(const Sources& sources, const std::string& shortKey, NameRole role, TableRow& row,
              std::string_view scope, std::size_t sharedPrefix = 0) {
  if (!sources.fallback || shortKey.empty()) return;
  if (!row.name.empty() && !row.description.empty()) return;
  std::string name, description;
  const bool found = row.name.empty() ? sources.fallback->SuggestName(shortKey, role, sharedPrefix,
                                                                      &name, &description, scope)
                                      : sources.fallback->Suggest(shortKey, &name, &description);
  if (!found) return;
  // A name only the glossary gave waits for the user to confirm it.
  if (row.name.empty() && !name.empty()) {
    row.name = std::move(name);
    row.suggested = true;
  }
  if (row.description.empty()) row.description = std::move(description);
}

// Appends the rows of the enumeration's constants that are new; true when
// every constant could be read.
bool AddConstantRows(TypeInfo& e, TranslationKind& rows, const Sources& sources,
                     std::string_view control) {
  const std::string enumName = TypeName(e);
  if (enumName.empty()) return false;
  if (gbk::Contains(enumName, '.')) return true;
  ScopedTypeAttr attr(e);
  if (!attr.ok()) return false;
  bool whole = true;
  rows.Reserve(attr->cVars);
  // Reused from constant to constant.
  std::vector<std::string> names;
  // The new rows get the fallback's names once the prefix the enumeration's
  // constants share is known.
  std::vector<std::string> constants;
  // Rows by their place: a row lasts only until the next is added.
  std::vector<std::pair<int, std::size_t>> unnamed;
  for (unsigned k = 0; k < attr->cVars; ++k) {
    MemberId memid;
    {
      ScopedVarDesc var(e, k);
      if (!var.ok()) {
        whole = false;
        continue;
      }
      memid = var->memid;
    }
    if (Failed(e.GetNames(memid, 1, &names)) || names.empty()) {
      whole = false;
      continue;
    }
    if (sources.fallback) constants.push_back(names[0]);
    TableRow* row = rows.AddUnique({enumName, ".", names[0]});
    if (!row) continue;
    Suggest(sources, names[0], *row);
    if (row->description.empty()) row->description = MemberDocString(e, memid);
    if (sources.fallback) unnamed.emplace_back(rows.RowCount() - 1, constants.size() - 1);
  }
  const std::size_t shared = unnamed.empty() ? 0 : SharedConstantPrefix(constants);
  // A constant's words are read among its enumeration's and its control's.
  const std::string scope =
      unnamed.empty() ? std::string() : std::string(control) + " " + ConstantScope(constants);
  for (const auto& [row, index] : unnamed)
    FillGaps(sources, constants[index], NameRole::Constant, rows.Row(row), scope, shared);
  return whole;
}

bool AddEnumerationRows(const InterfaceModel& properties, TranslationKind& rows,
                        const Sources& sources, std::string_view control) {
  // An enumeration that many properties share is walked in full once: a
  // later walk of the same reference through the same interface can only
  // meet keys that are there already. One that was not read whole (some
  // call failed) is walked again, as each use would be.
  std::set<std::pair<const TypeInfo*, HRefType>> walked;
  for (const MemberInfo& m : properties.members) {
    for (int index = -1; index < m.ParamCount(); ++index) {
      const TypeSpec& type = index < 0 ? m.returnType : m.Param(index).type;
      if (!(type.flags & kTypeEnum)) continue;
      const auto use = std::make_pair(static_cast<const TypeInfo*>(m.typeInfo.get()), type.enumRef);
      if (walked.count(use)) continue;
      TypeInfoPtr e =
          index < 0 ? EnumTypeOf(m.typeInfo.get(), m.returnType) : ParamEnumTypeOf(m, index);
      if (e && AddConstantRows(*e, rows, sources, control)) walked.insert(use);
    }
  }
  return true;
}

}  // namespace

bool BuildTranslationRows(Document& document, TypeInfo& typeInfo, MemberKind kind,
                          const NameSuggestions* suggestions, const NameSuggestions* fallback) {
  const Sources sources{suggestions, fallback};
  TranslationKind& rows = document.table[kind];
  const ComponentInfo& component = document.component;
  if (kind == MemberKind::Constant)
    return AddEnumerationRows(component.propertyModel, rows, sources, component.name);

  const std::string typeName = TypeName(typeInfo);
  if (typeName.empty() || gbk::Contains(typeName, '.')) return false;

  const InterfaceModel& model = kind == MemberKind::Property ? component.propertyModel
                                : kind == MemberKind::Event  ? component.eventModel
                                                             : component.methodModel;
  std::size_t keys = model.members.size();
  if (kind != MemberKind::Property)
    for (const MemberInfo& m : model.members) keys += m.params.size();
  rows.Reserve(keys);
  // Keys go into the table in their parts ("type.member", "type.member.
  // parameter"); the short keys the sources are asked by are built in a
  // buffer reused from member to member.
  std::string shortKey;
  const bool asking = sources.memory || sources.fallback;
  // The words around a member's or parameter's name: its interface's and
  // its control's names.
  const std::string scope = sources.fallback ? typeName + " " + component.name : std::string();
  for (const MemberInfo& m : model.members) {
    if (HasDot(m.name)) continue;
    if (TableRow* row = rows.AddUnique({typeName, ".", m.name})) {
      if (asking) shortKey.assign(m.name);
      Suggest(sources, shortKey, *row);
      if (row->name.empty()) StockName(m.memberId, &row->name);
      if (row->description.empty()) {
        if (m.described)
          row->description = m.description;
        else
          MemberDocStringInto(typeInfo, m.memberId, row->description);
      }
      FillGaps(sources, shortKey, NameRole::Member, *row, scope);
      const bool supported = kind == MemberKind::Event ? IsEventSupported(m) : IsMemberSupported(m);
      row->member = &m;
      row->state = supported ? kOn : kUnsupported;
    }
    if (kind == MemberKind::Property) continue;
    for (const ParamInfo& param : m.params) {
      if (HasDot(param.name)) continue;
      if (TableRow* row = rows.AddUnique({typeName, ".", m.name, ".", param.name})) {
        // A name the program made up stands for no meaning to look up.
        if (IsPlaceholderParamName(param.name)) continue;
        if (asking) shortKey.assign(param.name);
        Suggest(sources, shortKey, *row);
        FillGaps(sources, shortKey, NameRole::Parameter, *row, scope);
      }
    }
  }
  return true;
}

}  // namespace ocx
