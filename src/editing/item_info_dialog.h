// The modal dialog (template 7006) in which the user names the parameters of
// one event or method, or the enumeration constants one property uses. It
// works on its own copies of the items; the caller writes them back.
#pragma once

#include <string>
#include <vector>

#include "platform/dialog.h"

namespace ocx {

class ItemInfoDialog : public Dialog {
 public:
  ItemInfoDialog();

  // Filled by the caller before the dialog runs; item t of the list control
  // is item t of these lists, and no item is added or removed meanwhile.
  bool parameterMode = true;  // false: the constants of a property
  std::vector<std::string> itemKeys;
  std::vector<std::string> itemNames;
  std::vector<std::string> itemDescriptions;
  bool modified = false;  // the user edited a name or description

  // The short name of item t, with its Chinese name when it has one.
  std::string DialogItemText(int t) const;

 protected:
  bool OnInitDialog() override;
  // Enter must never close the dialog; only 7024 confirms.
  void OnOK() override {}

 private:
  void OnListSelChange();
  void OnNameChange();
  void OnDescriptionChange();

  bool updateGuard_ = false;  // set while we write into our own controls
  // The edits show only part of a long text: their changes are ignored.
  bool nameInPart_ = false;
  bool descriptionInPart_ = false;
};

}  // namespace ocx
