#include "editing/item_info_dialog.h"

#include "editing/list_text.h"
#include "editing/update_guard.h"
#include "resources/resource_ids.h"
#include "text/gbk.h"
#include "typemodel/model_records.h"

namespace ocx {

ItemInfoDialog::ItemInfoDialog() : Dialog(IDD_ITEM_INFO) {
  On(IDC_INFO_LIST, UiEvent::SelChange, [this] { OnListSelChange(); });
  On(IDC_INFO_NAME, UiEvent::TextChange, [this] { OnNameChange(); });
  On(IDC_INFO_DESCRIPTION, UiEvent::TextChange, [this] { OnDescriptionChange(); });
  On(IDC_INFO_OK, UiEvent::Clicked, [this] { Dialog::OnOK(); });
}

std::string ItemInfoDialog::DialogItemText(int t) const {
  std::string text = ShortName(itemKeys[static_cast<std::size_t>(t)]);
  const std::string& name = itemNames[static_cast<std::size_t>(t)];
  if (!name.empty()) text += "  中文名: " + name;
  return BoundedItemText(text);
}

bool ItemInfoDialog::OnInitDialog() {
  Dialog::OnInitDialog();
  DialogWindow& window = Window();
  if (parameterMode) {
    window.SetCaption("请提供参数中文信息");
    window.SetText(IDC_INFO_LIST_LABEL, "参数列表:");
    window.SetText(IDC_INFO_NAME_LABEL, "参数中文名称:");
  } else {
    window.SetCaption("请提供常量中文信息");
    window.SetText(IDC_INFO_LIST_LABEL, "常量列表:");
    window.SetText(IDC_INFO_NAME_LABEL, "常量中文名称:");
    window.ShowControl(IDC_INFO_DESCRIPTION_LABEL, false);
    window.ShowControl(IDC_INFO_DESCRIPTION, false);
  }
  const int count = static_cast<int>(itemKeys.size());
  for (int t = 0; t < count; ++t) window.ListInsert(IDC_INFO_LIST, -1, DialogItemText(t));
  if (count > 0) {
    window.ListSelect(IDC_INFO_LIST, 0);
    OnListSelChange();
  }
  window.SetFocus(IDC_INFO_LIST);
  return true;
}

void ItemInfoDialog::OnListSelChange() {
  if (updateGuard_) return;
  DialogWindow& window = Window();
  int i = window.ListSelection(IDC_INFO_LIST);
  if (i < 0 || i >= static_cast<int>(itemKeys.size())) return;
  UpdateGuard guard(updateGuard_);
  std::string name = itemNames[static_cast<std::size_t>(i)];
  if (name.empty()) name = ShortName(itemKeys[static_cast<std::size_t>(i)]);
  // Long texts are shown in part, read-only, and kept whole in the lists.
  nameInPart_ = name.size() > kShownTextLimit;
  ShowEditText(window, IDC_INFO_NAME, name, false);
  if (parameterMode) {
    const std::string& description = itemDescriptions[static_cast<std::size_t>(i)];
    descriptionInPart_ = description.size() > kShownTextLimit;
    ShowEditText(window, IDC_INFO_DESCRIPTION, description, true);
  }
}

void ItemInfoDialog::OnNameChange() {
  if (updateGuard_ || nameInPart_) return;
  DialogWindow& window = Window();
  int i = window.ListSelection(IDC_INFO_LIST);
  if (i < 0 || i >= static_cast<int>(itemKeys.size())) return;
  UpdateGuard guard(updateGuard_);
  itemNames[static_cast<std::size_t>(i)] = gbk::Trim(window.Text(IDC_INFO_NAME));
  ReplaceItemText(window, IDC_INFO_LIST, i, DialogItemText(i), false);
  modified = true;
}

void ItemInfoDialog::OnDescriptionChange() {
  if (updateGuard_ || !parameterMode || descriptionInPart_) return;
  DialogWindow& window = Window();
  int i = window.ListSelection(IDC_INFO_LIST);
  if (i < 0 || i >= static_cast<int>(itemKeys.size())) return;
  itemDescriptions[static_cast<std::size_t>(i)] = gbk::Trim(window.Text(IDC_INFO_DESCRIPTION));
  modified = true;
}

}  // namespace ocx
