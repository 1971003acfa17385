// Our small dialog framework: a Dialog with a message map (control id and
// event to handler), created from a resource template and run modally by
// the UiServices; an Application with InitInstance; and a CheckListBox that
// hears the pointer and key events of a check-list control.
#pragma once

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "platform/ui_port.h"

namespace ocx {

class Dialog;

// A check-list box bound to a control of a dialog. The window layer draws
// the boxes and toggles them (a click on the box, a double click, the space
// bar); after it has handled a left-button press, a double click or a key
// press it calls the matching handler here.
class CheckListBox {
 public:
  virtual ~CheckListBox() = default;
  int ControlId() const { return controlId_; }
  virtual void OnLButtonDown() {}
  virtual void OnLButtonDblClk() {}
  virtual void OnKeyDown() {}

 private:
  friend class Dialog;
  int controlId_ = 0;
};

class Dialog {
 public:
  explicit Dialog(int templateId) : templateId_(templateId) {}
  virtual ~Dialog() = default;
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  int TemplateId() const { return templateId_; }
  // Runs the dialog modally through `ui`; returns the EndDialog result.
  int DoModal(UiServices& ui) { return ui.RunModal(*this); }

  bool HasWindow() const { return window_ != nullptr; }
  DialogWindow& Window() const { return *window_; }
  void EndDialog(int result) { window_->EndDialog(result); }

  // Called by the window layer.
  void AttachWindow(DialogWindow* window) { window_ = window; }
  bool HandleInitDialog() { return OnInitDialog(); }
  // Routes a control's event: the OK and Cancel commands to OnOK and
  // OnCancel, check-list events to the bound CheckListBox, the rest through
  // the message map.
  void HandleEvent(int controlId, UiEvent event, const UiInput& input = UiInput());
  // True when the message map has a handler for the event: the window layer
  // leaves a key to the control's own handling otherwise.
  bool Handles(int controlId, UiEvent event) const;
  // The window is being destroyed; the dialog detaches afterwards.
  void HandleDestroy() {
    OnDestroy();
    window_ = nullptr;
  }
  bool IsCheckList(int controlId) const;

 protected:
  // Binds control objects to their windows; exchanges no data here.
  virtual void DoDataExchange() {}
  virtual bool OnInitDialog() {
    DoDataExchange();
    return true;
  }
  virtual void OnOK() { EndDialog(kIdOk); }
  virtual void OnCancel() { EndDialog(kIdCancel); }
  virtual void OnDestroy() {}

  // One message-map entry.
  void On(int controlId, UiEvent event, std::function<void()> handler) {
    messageMap_.push_back({controlId, event, std::move(handler)});
  }
  // The input of the event being handled.
  const UiInput& EventInput() const { return input_; }
  void BindCheckList(int controlId, CheckListBox& list) {
    list.controlId_ = controlId;
    checkLists_[controlId] = &list;
  }

 private:
  struct Entry {
    int controlId;
    UiEvent event;
    std::function<void()> handler;
  };
  int templateId_;
  DialogWindow* window_ = nullptr;
  UiInput input_;
  std::vector<Entry> messageMap_;
  std::map<int, CheckListBox*> checkLists_;
};

class Application {
 public:
  virtual ~Application() = default;
  // Returns false to end the application instead of running a message loop.
  virtual bool InitInstance() = 0;
};

}  // namespace ocx
