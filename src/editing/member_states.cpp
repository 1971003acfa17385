// On/off states of the members: the check boxes of the member list and the
// select-all and select-none buttons.
#include "app/wizard_dialog.h"
#include "editing/member_page.h"
#include "resources/resource_ids.h"

namespace ocx {

void WizardDialog::SyncChecks() {
  DialogWindow& window = Window();
  MemberKind kind;
  if (!SelectedMemberKind(window, &kind)) return;
  TranslationKind& rows = table[kind];
  const int count = window.ListCount(IDC_MEMBER_LIST);
  for (int index = 0; index < count; ++index) {
    int row;
    if (!RowOfListItem(window, index, rows, &row)) continue;
    std::int32_t& state = rows.states[static_cast<std::size_t>(row)];
    bool checked = window.ListChecked(IDC_MEMBER_LIST, index);
    if (state == kUnsupported) {
      // The host cannot use it: the box springs back and nothing changes.
      if (checked) window.SetListChecked(IDC_MEMBER_LIST, index, false);
      continue;
    }
    if ((state == kOn) == checked) continue;
    state = checked ? kOn : kOff;
    dataModified = 1;
  }
}

void WizardDialog::SetAllStates(std::int32_t state) {
  DialogWindow& window = Window();
  MemberKind kind;
  if (!SelectedMemberKind(window, &kind)) return;
  TranslationKind& rows = table[kind];
  // Parameter rows as well: the buttons switch whole members with their parameters.
  for (std::int32_t& s : rows.states) {
    if (s == kUnsupported || s == state) continue;
    s = state;
    dataModified = 1;
  }
  if (!dataModified) return;
  const int count = window.ListCount(IDC_MEMBER_LIST);
  for (int index = 0; index < count; ++index) {
    int row;
    if (!RowOfListItem(window, index, rows, &row)) continue;
    if (rows.states[static_cast<std::size_t>(row)] == kUnsupported) continue;
    window.SetListChecked(IDC_MEMBER_LIST, index, state == kOn);
  }
}

}  // namespace ocx
