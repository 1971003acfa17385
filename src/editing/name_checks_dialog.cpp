/*
 * Shows the findings in a list and records how the user left it. The constructor ties the buttons
 * and the double click to their handlers, and OnInitDialog suits the controls to the moment and to
 * an empty list. The choice stays Close until a handler sets it, which happens before EndDialog.
 */
#include "editing/name_checks_dialog.h"

#include <utility>

#include "editing/list_text.h"
#include "resources/resource_ids.h"

namespace ocx {

NameChecksDialog::NameChecksDialog(std::vector<NameCheck> checks, ChecksMoment moment)
    : Dialog(IDD_NAME_CHECKS), checks_(std::move(checks)), moment_(moment) {
  On(IDC_CHECKS_GO, UiEvent::Clicked, [this] { GoTo(); });
  On(IDC_CHECKS_LIST, UiEvent::DoubleClick, [this] { GoTo(); });
  On(IDC_CHECKS_SAVE, UiEvent::Clicked, [this] {
    choice_ = ChecksChoice::Save;
    EndDialog(kIdOk);
  });
}

bool NameChecksDialog::OnInitDialog() {
  Dialog::OnInitDialog();
  DialogWindow& window = Window();
  window.SetCaption("名称检查");
  const std::string count = std::to_string(checks_.size());
  if (checks_.empty()) {
    window.SetText(IDC_CHECKS_LABEL, "没有发现问题。");
  } else {
    window.SetText(IDC_CHECKS_LABEL,
                   "以下 " + count +
                       " 项可能让Tolvan出错或日后难以使用；这只是提醒，不影响保存。\r\n"
                       "选中一项后按“转到”或双击，即可修改它。");
  }
  // Inserted in the order of checks_, because GoTo uses the list index as the index into it.
  for (const NameCheck& check : checks_)
    window.ListInsert(IDC_CHECKS_LIST, -1, BoundedItemText(check.text));
  const bool beforeSave = moment_ == ChecksMoment::BeforeSave;
  window.ShowControl(IDC_CHECKS_SAVE, beforeSave);
  window.SetText(IDC_CLOSE, beforeSave ? "返回修改(&B)" : "关闭(&C)");
  window.EnableControl(IDC_CHECKS_GO, !checks_.empty());
  if (!checks_.empty()) window.ListSelect(IDC_CHECKS_LIST, 0);
  window.SetFocus(checks_.empty() ? IDC_CLOSE : IDC_CHECKS_LIST);
  return true;
}

void NameChecksDialog::GoTo() {
  const int selected = Window().ListSelection(IDC_CHECKS_LIST);
  // Without a valid selection the dialog stays open. Enter comes here through OnOK, so disabling
  // the go button does not replace this test.
  if (selected < 0 || selected >= static_cast<int>(checks_.size())) return;
  choice_ = ChecksChoice::GoTo;
  chosen_ = selected;
  EndDialog(kIdOk);
}

}  // namespace ocx
