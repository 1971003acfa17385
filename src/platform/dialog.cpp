/*
 * Dispatches each control event to one place at most: OK and Cancel clicks first, then bound check
 * lists, then the first matching message-map entry.
 */
#include "platform/dialog.h"

namespace ocx {

void Dialog::HandleEvent(int controlId, UiEvent event, const UiInput& input) {
  // Stored before dispatch because handlers take no arguments and read it through EventInput.
  input_ = input;
  if (event == UiEvent::Clicked && controlId == kIdOk) {
    OnOK();
    return;
  }
  if (event == UiEvent::Clicked && controlId == kIdCancel) {
    OnCancel();
    return;
  }
  auto list = checkLists_.find(controlId);
  if (list != checkLists_.end()) {
    switch (event) {
      case UiEvent::LButtonDown:
        list->second->OnLButtonDown();
        return;
      case UiEvent::LButtonDblClk:
        list->second->OnLButtonDblClk();
        return;
      case UiEvent::KeyDown:
        list->second->OnKeyDown();
        return;
      // Other check-list events, such as SelChange, go on to the message map.
      default:
        break;
    }
  }
  for (const Entry& entry : messageMap_) {
    if (entry.controlId == controlId && entry.event == event) {
      entry.handler();
      return;
    }
  }
}

// Searches the message map alone, so a bound check list's KeyDown gives false unless On registered
// it too.
bool Dialog::Handles(int controlId, UiEvent event) const {
  for (const Entry& entry : messageMap_)
    if (entry.controlId == controlId && entry.event == event) return true;
  return false;
}

bool Dialog::IsCheckList(int controlId) const {
  return checkLists_.count(controlId) != 0;
}

}  // namespace ocx
