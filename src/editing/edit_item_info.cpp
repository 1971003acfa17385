// The information button of the member page: gathers the parameters of the
// selected event or method, or the constants its property uses, into the
// dialog and writes the names back when the user confirms a change.
#include <vector>

#include "app/wizard_dialog.h"
#include "editing/item_info_dialog.h"
#include "editing/member_page.h"
#include "resources/resource_ids.h"
#include "text/gbk.h"
#include "typemodel/type_scopes.h"

namespace ocx {

namespace {

// Appends the constants of `enumeration` that have a Constant row, with the
// row of each; a type-information call that fails skips its constant.
void GatherConstants(TypeInfo& enumeration, const TranslationKind& constants,
                     ItemInfoDialog* dialog, std::vector<int>* constantRows) {
  const std::string name = TypeName(enumeration);
  if (name.empty() || gbk::Contains(name, '.')) return;
  const std::string prefix = name + ".";
  ScopedTypeAttr attr(enumeration);
  if (!attr.ok()) return;
  for (unsigned c = 0; c < attr->cVars; ++c) {
    MemberId memid;
    {
      ScopedVarDesc var(enumeration, c);
      if (!var.ok()) continue;
      memid = var->memid;
    }
    std::vector<std::string> names;
    if (Failed(enumeration.GetNames(memid, 1, &names)) || names.empty()) continue;
    const std::string key = prefix + names[0];
    for (int q = 0; q < constants.RowCount(); ++q) {
      if (constants.keys[static_cast<std::size_t>(q)] != key) continue;
      dialog->itemKeys.push_back(key);
      dialog->itemNames.push_back(constants.names[static_cast<std::size_t>(q)]);
      dialog->itemDescriptions.push_back(constants.descriptions[static_cast<std::size_t>(q)]);
      constantRows->push_back(q);
      break;
    }
  }
}

}  // namespace

void WizardDialog::EditItemInfo() {
  DialogWindow& window = Window();
  MemberKind kind;
  int index, row;
  if (!SelectedMemberRow(window, table, &kind, &index, &row)) return;

  TranslationKind& rows = table[kind];
  TranslationKind& constants = table[MemberKind::Constant];
  ItemInfoDialog dialog;
  dialog.parameterMode = kind != MemberKind::Property;
  std::vector<int> constantRows;
  if (dialog.parameterMode) {
    for (int j = row + 1; j < rows.RowCount(); ++j) {
      if (gbk::Count(rows.keys[static_cast<std::size_t>(j)], '.') != 2) break;
      dialog.itemKeys.push_back(rows.keys[static_cast<std::size_t>(j)]);
      dialog.itemNames.push_back(rows.names[static_cast<std::size_t>(j)]);
      dialog.itemDescriptions.push_back(rows.descriptions[static_cast<std::size_t>(j)]);
    }
  } else {
    const MemberInfo* member = rows.memberRefs[static_cast<std::size_t>(row)];
    if (member == nullptr) return;
    // The property's own type first, then each parameter's: an enumeration
    // reached twice is listed twice, and the later item wins on write-back.
    for (int j = -1; j < member->ParamCount(); ++j) {
      TypeInfoPtr enumeration = j < 0 ? EnumTypeOf(member->typeInfo.get(), member->returnType)
                                      : ParamEnumTypeOf(*member, j);
      if (enumeration) GatherConstants(*enumeration, constants, &dialog, &constantRows);
    }
  }

  if (dialog.DoModal(platform.ui) != kIdOk || !dialog.modified) return;
  for (std::size_t t = 0; t < dialog.itemKeys.size(); ++t) {
    TranslationKind& target = dialog.parameterMode ? rows : constants;
    std::size_t at = dialog.parameterMode ? static_cast<std::size_t>(row) + 1 + t
                                          : static_cast<std::size_t>(constantRows[t]);
    target.names[at] = dialog.itemNames[t];
    target.descriptions[at] = dialog.itemDescriptions[t];
  }
  dataModified = 1;
}

}  // namespace ocx
