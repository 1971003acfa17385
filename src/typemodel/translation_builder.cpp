// Building the translation rows from the loaded interface models: member,
// parameter and constant rows with their suggested names and descriptions.
#include <map>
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

// Reads enumeration `e` (number `index` of the table) into `info`: how many
// constants it declares and the rows of those it names, appending the rows
// that are new. True when every constant could be read.
bool ReadEnumeration(TypeInfo& e, int index, TranslationKind& rows, EnumerationInfo& info,
                     const Sources& sources, std::string_view control) {
  info.name = TypeName(e);
  info.constants.clear();
  ScopedTypeAttr attr(e);
  info.declared = attr.ok() ? static_cast<int>(attr->cVars) : 0;
  if (info.name.empty()) return false;
  if (gbk::Contains(info.name, '.')) return true;
  if (!attr.ok()) return false;
  const std::string& enumName = info.name;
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
    if (!row) {
      // Another enumeration of the same name gave the row first.
      const int existing = rows.FindRow(enumName + "." + names[0]);
      if (existing >= 0) info.constants.push_back(existing);
      continue;
    }
    const int at = rows.RowCount() - 1;
    info.constants.push_back(at);
    row->role = RowRole::Constant;
    row->parent = index;
    row->shortAt = static_cast<std::uint32_t>(enumName.size() + 1);
    Suggest(sources, names[0], *row);
    if (row->description.empty()) row->description = MemberDocString(e, memid);
    if (sources.fallback) unnamed.emplace_back(at, constants.size() - 1);
  }
  const std::size_t shared = unnamed.empty() ? 0 : SharedConstantPrefix(constants);
  // A constant's words are read among its enumeration's and its control's.
  const std::string scope =
      unnamed.empty() ? std::string() : std::string(control) + " " + ConstantScope(constants);
  for (const auto& [at, place] : unnamed)
    FillGaps(sources, constants[place], NameRole::Constant, rows.Row(at), scope, shared);
  return whole;
}

// The constant rows of the enumerations the properties use, and on each
// property row the enumerations it uses.
bool AddEnumerationRows(const InterfaceModel& properties, TranslationTable& table,
                        const Sources& sources, std::string_view control) {
  TranslationKind& rows = table[MemberKind::Constant];
  TranslationKind& owners = table[MemberKind::Property];
  // The property row of each member that has one.
  std::vector<int> rowOf(properties.members.size(), -1);
  for (int r = 0; r < owners.RowCount(); ++r) {
    const MemberInfo* m = owners.Row(r).member;
    if (m == nullptr || properties.members.empty()) continue;
    const auto at = m - properties.members.data();
    if (at >= 0 && static_cast<std::size_t>(at) < rowOf.size())
      rowOf[static_cast<std::size_t>(at)] = r;
  }
  // An enumeration that many properties share is walked in full once: a
  // later walk of the same reference through the same interface can only
  // meet keys that are there already. One that was not read whole (some
  // call failed) is walked again, as each use would be.
  struct Read {
    int index;
    bool whole;
  };
  std::map<std::pair<const TypeInfo*, HRefType>, Read> read;
  for (std::size_t i = 0; i < properties.members.size(); ++i) {
    const MemberInfo& m = properties.members[i];
    TableRow* owner = rowOf[i] >= 0 ? &owners.Row(rowOf[i]) : nullptr;
    for (int index = -1; index < m.ParamCount(); ++index) {
      const TypeSpec& type = index < 0 ? m.returnType : m.Param(index).type;
      if (!(type.flags & kTypeEnum)) continue;
      const auto use = std::make_pair(static_cast<const TypeInfo*>(m.typeInfo.get()), type.enumRef);
      auto found = read.find(use);
      if (found == read.end() || !found->second.whole) {
        TypeInfoPtr e =
            index < 0 ? EnumTypeOf(m.typeInfo.get(), m.returnType) : ParamEnumTypeOf(m, index);
        if (!e) continue;
        if (found == read.end())
          found = read.emplace(use, Read{table.AddEnumeration(EnumerationInfo()), false}).first;
        const int number = found->second.index;
        found->second.whole =
            ReadEnumeration(*e, number, rows, table.Enumeration(number), sources, control);
      }
      if (owner == nullptr) continue;
      owner->enumerations.push_back(found->second.index);
      // The property's own type first; its first parameter's where that is none.
      if (owner->enumeration < 0 && index <= 0) owner->enumeration = found->second.index;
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
    return AddEnumerationRows(component.propertyModel, document.table, sources, component.name);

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
  const auto memberAt = static_cast<std::uint32_t>(typeName.size() + 1);
  for (const MemberInfo& m : model.members) {
    if (HasDot(m.name)) continue;
    int memberRow = -1;
    if (TableRow* row = rows.AddUnique({typeName, ".", m.name})) {
      memberRow = rows.RowCount() - 1;
      row->shortAt = memberAt;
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
    } else if (kind != MemberKind::Property) {
      // A member of a name seen before: its new parameters are that row's.
      memberRow = rows.FindRow(typeName + "." + std::string(m.name));
    }
    if (kind == MemberKind::Property || memberRow < 0) continue;
    const auto paramAt = static_cast<std::uint32_t>(memberAt + m.name.size() + 1);
    for (const ParamInfo& param : m.params) {
      if (HasDot(param.name)) continue;
      if (TableRow* row = rows.AddUnique({typeName, ".", m.name, ".", param.name})) {
        row->role = RowRole::Parameter;
        row->parent = memberRow;
        row->shortAt = paramAt;
        rows.AddParamRow(memberRow, rows.RowCount() - 1);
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
