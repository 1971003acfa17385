// Going through what is left to name without the mouse: the naming figures,
// the next-unnamed key and typing a member's name in the list.
#include "editing/member_page.h"
#include "editing/naming_progress.h"
#include "resources/resource_ids.h"
#include "text/gbk.h"
#include "typemodel/model_records.h"

namespace ocx {

namespace {

// Characters typed further apart than this start a new search, as in the
// lists of the system's own file windows.
constexpr unsigned kTypeAheadPauseMs = 1000;

// The list item that stands for row `row` of the shown kind, or -1.
int ListIndexOfRow(const DialogWindow& window, int row) {
  const int count = window.ListCount(IDC_MEMBER_LIST);
  for (int index = 0; index < count; ++index)
    if (window.ListItemData(IDC_MEMBER_LIST, index) == row) return index;
  return -1;
}

bool SameStop(const NextUnnamed& a, const NextUnnamed& b) {
  return a.place == b.place && a.kind == b.kind && a.row == b.row && a.item == b.item;
}

}  // namespace

void MemberPage::ShowProgress(DialogWindow& window) {
  const NamingProgress progress = CountNamed(document_.table);
  window.SetText(IDC_COMPONENT_PROGRESS, ProgressLine(progress));
  MemberKind kind;
  const bool shown = SelectedMemberKind(window, &kind);
  window.SetText(IDC_MEMBER_PROGRESS, shown ? KindProgressText(progress, kind) : std::string());
  const bool accept = shown && ShownKindHasSuggestions(document_.table, kind);
  if (window.IsControlEnabled(IDC_ACCEPT_SUGGESTIONS) != accept)
    window.EnableControl(IDC_ACCEPT_SUGGESTIONS, accept);
  ShowCheckCount(window);
}

void MemberPage::SelectMember(DialogWindow& window, MemberKind kind, int row) {
  MemberKind shown;
  if (!SelectedMemberKind(window, &shown) || shown != kind) {
    window.ComboSelect(IDC_MEMBER_KIND, static_cast<int>(kind) - 1);
    FillList(window);
  }
  const int index = ListIndexOfRow(window, row);
  if (index < 0) return;
  UpdateGuard guard(updating_);
  window.ListSelect(IDC_MEMBER_LIST, index);
  ShowMember(window, index);
}

bool MemberPage::GoToNextUnnamed(DialogWindow& window, UiServices& ui) {
  bool changed = false;
  {
    // The key pressed on a proposed name takes it as it is: from its edits,
    // or where the search stopped last. A member merely selected (the first
    // one, when the page opens) is only gone to.
    MemberKind kind;
    int index, row;
    const int focus = window.FocusedControl();
    if (SelectedMemberRow(window, document_.table, &kind, &index, &row) &&
        document_.table[kind].Row(row).suggested &&
        (focus == IDC_MEMBER_NAME || focus == IDC_MEMBER_DESCRIPTION ||
         (lastStop_.place == UnnamedPlace::Member && lastStop_.kind == kind &&
          lastStop_.row == row))) {
      document_.table[kind].Row(row).suggested = false;
      RefreshItemText(window, kind, index, row);
      ShowNameLabel(window, false);
      changed = true;
    }
  }
  for (;;) {
    MemberKind kind = MemberKind::Property;
    int index = -1, row = -1;
    if (!SelectedMemberRow(window, document_.table, &kind, &index, &row))
      SelectedMemberKind(window, &kind);
    NextUnnamed next = FindNextUnnamed(document_.table, kind, row);
    // The user left this one as it was: pressing again must not keep them
    // there, or a member whose parameters stay unnamed blocks the way on.
    if (next.place != UnnamedPlace::None && SameStop(next, lastStop_) && next.kind == kind &&
        next.row == row)
      next = FindNextUnnamed(document_.table, kind, row + 1);
    lastStop_ = next;
    if (next.place == UnnamedPlace::None) {
      ShowProgress(window);
      window.SetText(IDC_MEMBER_PROGRESS, window.Text(IDC_MEMBER_PROGRESS) + kNothingLeftNote);
      return changed;
    }
    SelectMember(window, next.kind, next.row);
    if (next.place == UnnamedPlace::Member) {
      ShowProgress(window);
      window.SetFocus(IDC_MEMBER_NAME);
      window.SelectAllText(IDC_MEMBER_NAME);
      return changed;
    }
    bool wentPastLast = false;
    changed = RunItemInfo(ui, next.kind, next.row, next.item, &wentPastLast) || changed;
    ShowProgress(window);
    // Every item of this member has a name now, so the search moves on.
    if (!wentPastLast) {
      window.SetFocus(IDC_MEMBER_NAME);
      return changed;
    }
  }
}

void MemberPage::OnListTyped(DialogWindow& window, const UiInput& input) {
  if (input.text.empty() || static_cast<unsigned char>(input.text[0]) <= ' ') return;
  if (typed_.empty() || input.time - typedAt_ > kTypeAheadPauseMs) typed_.clear();
  typedAt_ = input.time;
  MemberKind kind;
  if (!SelectedMemberKind(window, &kind)) return;
  const TranslationKind& rows = document_.table[kind];
  auto find = [&](const std::string& prefix) {
    const int count = window.ListCount(IDC_MEMBER_LIST);
    for (int index = 0; index < count; ++index) {
      int row;
      if (!RowOfListItem(window, index, rows, &row)) continue;
      const std::string name(rows.Row(row).ShortKey());
      if (name.size() >= prefix.size() && gbk::EqualsNoCase(name.substr(0, prefix.size()), prefix))
        return index;
    }
    return -1;
  };
  typed_ += input.text;
  int found = find(typed_);
  if (found < 0 && typed_.size() > input.text.size()) {
    // Nothing goes on with what came before: a new search from this character.
    typed_ = input.text;
    found = find(typed_);
  }
  if (found < 0 || found == window.ListSelection(IDC_MEMBER_LIST)) return;
  UpdateGuard guard(updating_);
  window.ListSelect(IDC_MEMBER_LIST, found);
  ShowMember(window, found);
}

}  // namespace ocx
