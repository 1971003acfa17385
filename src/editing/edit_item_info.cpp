// The information button of the member page: gathers the parameters of the
// selected event or method, or the constants its property uses, into the
// dialog and writes the names back when the user confirms a change.
#include <vector>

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
    const int q = constants.FindRow(key);
    if (q < 0) continue;
    dialog->itemKeys.push_back(key);
    dialog->itemNames.push_back(constants.Row(q).name);
    dialog->itemDescriptions.push_back(constants.Row(q).description);
    constantRows->push_back(q);
  }
}

}  // namespace

bool MemberPage::EditItemInfo(DialogWindow& window, UiServices& ui) {
  TranslationTable& table = document_.table;
  MemberKind kind;
  int index, row;
  if (!SelectedMemberRow(window, table, &kind, &index, &row)) return false;

  TranslationKind& rows = table[kind];
  TranslationKind& constants = table[MemberKind::Constant];
  ItemInfoDialog dialog;
  dialog.parameterMode = kind != MemberKind::Property;
  std::vector<int> constantRows;
  if (dialog.parameterMode) {
    for (int j = row + 1; j < rows.RowCount(); ++j) {
      const TableRow& param = rows.Row(j);
      std::string key(param.key);
      if (gbk::Count(key, '.') != 2) break;
      dialog.itemKeys.push_back(std::move(key));
      dialog.itemNames.push_back(param.name);
      dialog.itemDescriptions.push_back(param.description);
    }
  } else {
    const MemberInfo* member = rows.Row(row).member;
    if (member == nullptr) return false;
    // The property's own type first, then each parameter's: an enumeration
    // reached twice is listed twice, and the later item wins on write-back.
    for (int j = -1; j < member->ParamCount(); ++j) {
      TypeInfoPtr enumeration = j < 0 ? EnumTypeOf(member->typeInfo.get(), member->returnType)
                                      : ParamEnumTypeOf(*member, j);
      if (enumeration) GatherConstants(*enumeration, constants, &dialog, &constantRows);
    }
  }

  if (dialog.DoModal(ui) != kIdOk || !dialog.modified) return false;
  for (std::size_t t = 0; t < dialog.itemKeys.size(); ++t) {
    TranslationKind& target = dialog.parameterMode ? rows : constants;
    const int at = dialog.parameterMode ? row + 1 + static_cast<int>(t) : constantRows[t];
    target.Row(at).name = dialog.itemNames[t];
    target.Row(at).description = dialog.itemDescriptions[t];
  }
  return true;
}

}  // namespace ocx
