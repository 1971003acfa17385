// On/off states of the members: the check boxes of the member list and the
// select-all and select-none buttons.
#include "editing/member_page.h"
#include "resources/resource_ids.h"

namespace ocx {

bool MemberPage::SyncChecks(DialogWindow& window) {
  MemberKind kind;
  if (!SelectedMemberKind(window, &kind)) return false;
  TranslationKind& rows = document_.table[kind];
  bool changed = false;
  const int count = window.ListCount(IDC_MEMBER_LIST);
  for (int index = 0; index < count; ++index) {
    int row;
    if (!RowOfListItem(window, index, rows, &row)) continue;
    ItemState& state = rows.Row(row).state;
    bool checked = window.ListChecked(IDC_MEMBER_LIST, index);
    if (state == kUnsupported) {
      // The host cannot use it: the box springs back and nothing changes.
      if (checked) window.SetListChecked(IDC_MEMBER_LIST, index, false);
      continue;
    }
    if ((state == kOn) == checked) continue;
    state = checked ? kOn : kOff;
    changed = true;
  }
  return changed;
}

bool MemberPage::SetAllStates(DialogWindow& window, ItemState state) {
  MemberKind kind;
  if (!SelectedMemberKind(window, &kind)) return false;
  TranslationKind& rows = document_.table[kind];
  bool changed = false;
  // Parameter rows as well: the buttons switch whole members with their parameters.
  for (TableRow& row : rows) {
    if (row.state == kUnsupported || row.state == state) continue;
    row.state = state;
    changed = true;
  }
  if (!changed) return false;
  const int count = window.ListCount(IDC_MEMBER_LIST);
  for (int index = 0; index < count; ++index) {
    int row;
    if (!RowOfListItem(window, index, rows, &row)) continue;
    if (rows.Row(row).state == kUnsupported) continue;
    window.SetListChecked(IDC_MEMBER_LIST, index, state == kOn);
  }
  return true;
}

}  // namespace ocx
