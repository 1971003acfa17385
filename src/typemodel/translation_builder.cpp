// Building the TranslationTable from the loaded interface models: member,
// parameter and constant rows with their seeded names and descriptions.
#include <set>
#include <utility>

#include "app/wizard_dialog.h"
#include "text/gbk.h"
#include "typemodel/type_scopes.h"
#include "typemodel/type_support.h"

namespace ocx {

int TranslationKind::FindRow(const std::string& key) const { return keyIndex.Find(keys, key); }

bool AddUniqueKey(TranslationKind& kind, const std::string& key) {
  if (kind.FindRow(key) >= 0) return false;
  kind.keys.push_back(key);
  return true;
}

namespace {

void AppendRow(TranslationKind& rows, std::string name, std::string description,
               const MemberInfo* member, std::int32_t state) {
  rows.names.push_back(std::move(name));
  rows.descriptions.push_back(std::move(description));
  rows.memberRefs.push_back(member);
  rows.states.push_back(state);
}

// Appends the rows of the enumeration's constants that are new; true when
// every constant could be read.
bool AddConstantRows(WizardDialog& wizard, TypeInfo& e, TranslationKind& rows) {
  const std::string enumName = TypeName(e);
  if (enumName.empty()) return false;
  if (gbk::Contains(enumName, '.')) return true;
  ScopedTypeAttr attr(e);
  if (!attr.ok()) return false;
  bool whole = true;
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
    std::vector<std::string> names;
    if (Failed(e.GetNames(memid, 1, &names)) || names.empty()) {
      whole = false;
      continue;
    }
    if (!AddUniqueKey(rows, enumName + "." + names[0])) continue;
    std::string name, description;
    wizard.LookupMemory(names[0], &name, &description);
    if (description.empty()) description = MemberDocString(e, memid);
    AppendRow(rows, std::move(name), std::move(description), nullptr, kOn);
  }
  return whole;
}

}  // namespace

void WizardDialog::LookupMemory(const std::string& shortKey, std::string* name,
                                std::string* description) {
  if (shortKey.empty() || loadingPackage) return;
  // Keys of the memory are unique, so the one entry found is also the last
  // equal one, which would override any earlier.
  int entry = memory.Find(shortKey);
  if (entry < 0) return;
  *name = memory.names[static_cast<std::size_t>(entry)];
  *description = memory.descriptions[static_cast<std::size_t>(entry)];
}

bool WizardDialog::BuildTranslationTable(TypeInfo& typeInfo, MemberKind kind) {
  TranslationKind& rows = table[kind];

  if (kind == MemberKind::Constant) {
    // An enumeration that many properties share is walked in full once: a
    // later walk of the same reference through the same interface can only
    // meet keys that are there already. One that was not read whole (some
    // call failed) is walked again, as each use would be.
    std::set<std::pair<const TypeInfo*, HRefType>> walked;
    for (const auto& slot : component.propertyModel.members) {
      if (!slot) continue;
      const MemberInfo& m = *slot;
      for (int index = -1; index < m.ParamCount(); ++index) {
        const TypeSpec& type = index < 0 ? m.returnType : m.Param(index).type;
        if (type.enumRef == 0) continue;
        const auto use =
            std::make_pair(static_cast<const TypeInfo*>(m.typeInfo.get()), type.enumRef);
        if (walked.count(use)) continue;
        TypeInfoPtr e =
            index < 0 ? EnumTypeOf(m.typeInfo.get(), m.returnType) : ParamEnumTypeOf(m, index);
        if (e && AddConstantRows(*this, *e, rows)) walked.insert(use);
      }
    }
    return true;
  }

  std::string prefix = TypeName(typeInfo);
  if (prefix.empty() || gbk::Contains(prefix, '.')) return false;
  prefix += ".";

  const InterfaceModel& model = kind == MemberKind::Property ? component.propertyModel
                                : kind == MemberKind::Event  ? component.eventModel
                                                             : component.methodModel;
  for (const auto& slot : model.members) {
    if (!slot) continue;
    const MemberInfo& m = *slot;
    if (gbk::Contains(m.name, '.')) continue;
    const std::string memberKey = prefix + m.name;
    if (AddUniqueKey(rows, memberKey)) {
      std::string name, description;
      LookupMemory(m.name, &name, &description);
      if (name.empty()) StockName(m.memberId, &name);
      if (description.empty()) description = MemberDocString(typeInfo, m.memberId);
      const bool supported = kind == MemberKind::Event ? IsEventSupported(m) : IsMemberSupported(m);
      AppendRow(rows, std::move(name), std::move(description), &m, supported ? kOn : kUnsupported);
    }
    if (kind == MemberKind::Property) continue;
    for (const auto& param : m.params) {
      if (!param || gbk::Contains(param->name, '.')) continue;
      if (!AddUniqueKey(rows, memberKey + "." + param->name)) continue;
      std::string name, description;
      LookupMemory(param->name, &name, &description);
      AppendRow(rows, std::move(name), std::move(description), nullptr, kOn);
    }
  }
  return true;
}

}  // namespace ocx
