// The modal dialog (template 7006) in which the user names the parameters of
// one event or method, or the enumeration constants one property uses. It
// works on its own copies of the items; the caller writes them back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editing/member_items.h"
#include "platform/dialog.h"

namespace ocx {

// One item of the dialog's list as the user edits it.
struct InfoItem {
  std::string shortKey;  // the parameter's or constant's own name
  std::string name;
  std::string description;
  // What code page 936 could not hold of the name and description typed.
  std::vector<std::uint32_t> lostName;
  std::vector<std::uint32_t> lostDescription;
  bool suggested = false;  // the name is a proposal the user has not confirmed
};

class ItemInfoDialog : public Dialog {
 public:
  // Item t of the list control is item t of `items`; none is added or
  // removed while the dialog runs. With `startAt` the dialog opens at that
  // item with the caret in the name edit (the user is going through the
  // unnamed ones); without it, at the first item with the list focused.
  ItemInfoDialog(ItemInfoMode mode, std::vector<InfoItem> items, int startAt = -1);

  const std::vector<InfoItem>& Items() const { return items_; }
  // The user edited a name or description.
  bool Modified() const { return modified_; }
  // The user went on past the last unnamed item, which closed the dialog as
  // confirmed: the caller may go on to the next member.
  bool WentPastLast() const { return wentPastLast_; }

  // The short name of item t, with its Chinese name when it has one (told
  // apart when it is a proposal).
  std::string DialogItemText(int t) const;

 protected:
  bool OnInitDialog() override;
  // Enter must never close the dialog; only 7024 confirms.
  void OnOK() override {}

 private:
  void OnListSelChange();
  void OnNameChange();
  void OnDescriptionChange();
  // Ctrl+Enter: confirms a proposed name of the current item, then the next
  // item without a name or with a proposed one, or closing when none is left.
  void GoToNextUnnamed();
  // The accept button: every proposed name of the list confirmed.
  void AcceptAll();
  // The name label and the accept button follow the items.
  void ShowSuggestionState();
  void ShowItem(int index);
  void ShowTypingWarning(int index);
  int SelectedItem() const;

  ItemInfoMode mode_;
  std::vector<InfoItem> items_;
  int startAt_;
  bool modified_ = false;
  bool wentPastLast_ = false;
  bool updateGuard_ = false;  // set while we write into our own controls
  // The edits show only part of a long text: their changes are ignored.
  bool nameInPart_ = false;
  bool descriptionInPart_ = false;
};

}  // namespace ocx
