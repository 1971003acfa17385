/*
 * Runs a modal form over a private vector of items, with a list to choose one and edits to change
 * it. Selecting an item copies its texts into the edits; typing copies them back into the item
 * and, for a name, into the list text. updateGuard_ is shared by both directions, so text the
 * dialog writes itself is not taken for typing. modified_ and wentPastLast_ gather the outcome,
 * which the caller reads once DoModal has returned.
 */
#include "editing/item_info_dialog.h"

#include <utility>

#include "editing/list_text.h"
#include "editing/member_page.h"
#include "editing/name_checks.h"
#include "editing/update_guard.h"
#include "resources/resource_ids.h"
#include "text/gbk.h"
#include "typemodel/model_records.h"

namespace ocx {

// startAt is stored unchecked; OnInitDialog tests it against the item count.
ItemInfoDialog::ItemInfoDialog(ItemInfoMode mode, std::vector<InfoItem> items, int startAt)
    : Dialog(IDD_ITEM_INFO), mode_(mode), items_(std::move(items)), startAt_(startAt) {
  On(IDC_INFO_LIST, UiEvent::SelChange, [this] { OnListSelChange(); });
  On(IDC_INFO_NAME, UiEvent::TextChange, [this] { OnNameChange(); });
  On(IDC_INFO_DESCRIPTION, UiEvent::TextChange, [this] { OnDescriptionChange(); });
  On(IDC_INFO_NAME, UiEvent::CtrlEnter, [this] { GoToNextUnnamed(); });
  On(IDC_INFO_DESCRIPTION, UiEvent::CtrlEnter, [this] { GoToNextUnnamed(); });
  // The base class is named on purpose: this class overrides OnOK with an empty body, so a plain
  // OnOK() would leave the dialog open.
  On(IDC_INFO_OK, UiEvent::Clicked, [this] { Dialog::OnOK(); });
  On(IDC_INFO_ACCEPT, UiEvent::Clicked, [this] { AcceptAll(); });
}

// `t` must be a valid index, since nothing here checks it. An item "Left" named "左边" gives "Left
// 中文名: 左边", or "Left  建议名: 左边" while the name is a proposal; without a name it is just "Left".
std::string ItemInfoDialog::DialogItemText(int t) const {
  const InfoItem& item = items_[static_cast<std::size_t>(t)];
  std::string text = item.shortKey;
  if (!item.name.empty()) text += (item.suggested ? kSuggestedNamePart : kNamePart) + item.name;
  return BoundedItemText(text);
}

bool ItemInfoDialog::OnInitDialog() {
  Dialog::OnInitDialog();
  DialogWindow& window = Window();
  if (mode_ == ItemInfoMode::Parameters) {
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
  const int count = static_cast<int>(items_.size());
  for (int t = 0; t < count; ++t) window.ListInsert(IDC_INFO_LIST, -1, DialogItemText(t));
  // Needed here for an empty list, where OnListSelChange is not called and the accept button would
  // keep its template state.
  ShowSuggestionState();
  // The default of -1, or an index past the end, falls through to the first item.
  if (startAt_ >= 0 && startAt_ < count) {
    ShowItem(startAt_);
    return true;
  }
  if (count > 0) {
    window.ListSelect(IDC_INFO_LIST, 0);
    // The edits are filled by a direct call, without waiting for a notification of the selection
    // just set.
    OnListSelChange();
  }
  window.SetFocus(IDC_INFO_LIST);
  return true;
}

// Anything that is not a valid index of items_ becomes -1, so callers need only test for a
// negative result before indexing.
int ItemInfoDialog::SelectedItem() const {
  int i = Window().ListSelection(IDC_INFO_LIST);
  return i >= 0 && i < static_cast<int>(items_.size()) ? i : -1;
}

// Must be called with updateGuard_ clear, or OnListSelChange returns at once and the edits keep
// the previous item's texts. The whole name is selected so that typing replaces it.
void ItemInfoDialog::ShowItem(int index) {
  DialogWindow& window = Window();
  window.ListSelect(IDC_INFO_LIST, index);
  OnListSelChange();
  window.SetFocus(IDC_INFO_NAME);
  window.SelectAllText(IDC_INFO_NAME);
}

void ItemInfoDialog::OnListSelChange() {
  if (updateGuard_) return;
  DialogWindow& window = Window();
  const int i = SelectedItem();
  if (i < 0) return;
  // Taken before the edits are written: otherwise the short key shown for an unnamed item could
  // come back through OnNameChange, be stored as its name and set modified_.
  UpdateGuard guard(updateGuard_);
  const InfoItem& item = items_[static_cast<std::size_t>(i)];
  ShowSuggestionState();
  const std::string name = item.name.empty() ? item.shortKey : item.name;
  // Long texts are shown in part, read-only, and kept whole in the items.
  nameInPart_ = ShowEditText(window, IDC_INFO_NAME, name, EditLines::Single);
  if (mode_ == ItemInfoMode::Parameters)
    descriptionInPart_ =
        ShowEditText(window, IDC_INFO_DESCRIPTION, item.description, EditLines::Multi);
  ShowTypingWarning(i);
}

void ItemInfoDialog::ShowTypingWarning(int index) {
  const InfoItem& item = items_[static_cast<std::size_t>(index)];
  Window().SetText(IDC_INFO_TYPING_WARNING, TypingWarning(item.lostName, item.lostDescription));
}

// An edit showing only part of a name holds a cut text with a note, so storing it would destroy
// the full name in the item.
void ItemInfoDialog::OnNameChange() {
  if (updateGuard_ || nameInPart_) return;
  DialogWindow& window = Window();
  const int i = SelectedItem();
  if (i < 0) return;
  // While this is held OnListSelChange returns at once, so replacing the list item cannot rewrite
  // the edit under the user's caret.
  UpdateGuard guard(updateGuard_);
  InfoItem& item = items_[static_cast<std::size_t>(i)];
  // Only the stored copy is trimmed; the edit keeps its spaces while the user types. An edit
  // emptied or holding just blanks leaves the item unnamed, and its list text falls back to the
  // short key.
  item.name = gbk::Trim(window.Text(IDC_INFO_NAME));
  item.lostName = window.LostCharacters(IDC_INFO_NAME);
  const bool wasSuggested = item.suggested;
  item.suggested = false;  // typed: the user's own
  ShowTypingWarning(i);
  ReplaceItemText(window, IDC_INFO_LIST, i, DialogItemText(i), ListKind::Plain);
  if (wasSuggested) ShowSuggestionState();
  modified_ = true;
}

// The label follows the selected item, the accept button the whole list. With the first of three
// items selected and just the second one proposed, the label is the ordinary one and the button is
// enabled.
void ItemInfoDialog::ShowSuggestionState() {
  DialogWindow& window = Window();
  const int i = SelectedItem();
  const bool suggested = i >= 0 && items_[static_cast<std::size_t>(i)].suggested;
  const char* label = suggested                                ? "建议中文名称:"
                      : mode_ == ItemInfoMode::Parameters ? "参数中文名称:"
                                                             : "常量中文名称:";
  if (window.Text(IDC_INFO_NAME_LABEL) != label) window.SetText(IDC_INFO_NAME_LABEL, label);
  bool any = false;
  for (const InfoItem& item : items_) any = any || item.suggested;
  if (window.IsControlEnabled(IDC_INFO_ACCEPT) != any) window.EnableControl(IDC_INFO_ACCEPT, any);
}

// Accepting clears flags and leaves the names alone, so the edits need no refill. With no
// proposals in the list modified_ stays as it was.
void ItemInfoDialog::AcceptAll() {
  DialogWindow& window = Window();
  UpdateGuard guard(updateGuard_);
  for (int t = 0; t < static_cast<int>(items_.size()); ++t) {
    InfoItem& item = items_[static_cast<std::size_t>(t)];
    if (!item.suggested) continue;
    item.suggested = false;
    ReplaceItemText(window, IDC_INFO_LIST, t, DialogItemText(t), ListKind::Plain);
    modified_ = true;
  }
  ShowSuggestionState();
}

// Outside parameter mode the description edit is hidden and never loaded, so its text must not
// reach an item. The list text holds no description and needs no refresh.
void ItemInfoDialog::OnDescriptionChange() {
  if (updateGuard_ || mode_ != ItemInfoMode::Parameters || descriptionInPart_) return;
  const int i = SelectedItem();
  if (i < 0) return;
  InfoItem& item = items_[static_cast<std::size_t>(i)];
  item.description = gbk::Trim(Window().Text(IDC_INFO_DESCRIPTION));
  item.lostDescription = Window().LostCharacters(IDC_INFO_DESCRIPTION);
  ShowTypingWarning(i);
  modified_ = true;
}

void ItemInfoDialog::GoToNextUnnamed() {
  const int count = static_cast<int>(items_.size());
  const int current = SelectedItem();
  // The guard lives only in this block; it has to be released before ShowItem below, which relies
  // on OnListSelChange running.
  if (current >= 0 && items_[static_cast<std::size_t>(current)].suggested) {
    // The key pressed on a proposed name takes it as it is.
    UpdateGuard guard(updateGuard_);
    items_[static_cast<std::size_t>(current)].suggested = false;
    ReplaceItemText(Window(), IDC_INFO_LIST, current, DialogItemText(current), ListKind::Plain);
    ShowSuggestionState();
    modified_ = true;
  }
  // After the current item first, then from the top; the current one last,
  // so that an item left unnamed on purpose is not offered again at once.
  for (int step = 1; step <= count; ++step) {
    // With four items and current 2 the steps visit 3, 0, 1, 2; with no selection they visit 0, 1,
    // 2, 3. An empty list skips the loop, so the remainder is never taken by zero.
    const int i = ((current < 0 ? -1 : current) + step + count) % count;
    const InfoItem& item = items_[static_cast<std::size_t>(i)];
    if (item.name.empty() || item.suggested) {
      // Reaching the current item again means it is the only one still open: the dialog stays
      // where it is and does not close.
      if (i != current) ShowItem(i);
      return;
    }
  }
  // Set before closing, because RunItemInfo reads it together with the OK result to tell this
  // ending from the OK button.
  wentPastLast_ = true;
  Dialog::OnOK();
}

}  // namespace ocx
