// The real window layer: dialogs from the executable's templates run by
// DialogBoxParamW, their controls driven through window messages, message
// boxes, the common file dialogs and the wait cursor.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/ui_port.h"

namespace ocx {

class Win32Ui;

// One dialog window while it runs. Check states of list items are kept
// here, per list, in step with the list's items, so that item data stays
// the program's own value.
class Win32DialogWindow : public DialogWindow {
 public:
  Win32DialogWindow(Win32Ui& ui, Dialog& dialog) : ui_(ui), dialog_(dialog) {}

  HWND Handle() const { return hwnd_; }
  void Attach(HWND hwnd, int dpi) {
    hwnd_ = hwnd;
    dpi_ = dpi;
  }
  Dialog& Owner() const { return dialog_; }
  Win32Ui& Ui() const { return ui_; }

  void SetCaption(const std::string& text) override;
  std::string Caption() const override;
  void Show(bool show) override;
  void UpdateNow() override;
  void EndDialog(int result) override;

  void ShowControl(int id, bool show) override;
  bool IsControlVisible(int id) const override;
  void EnableControl(int id, bool enable) override;
  bool IsControlEnabled(int id) const override;
  void SetReadOnly(int id, bool readOnly) override;
  void SetText(int id, const std::string& text) override;
  std::string Text(int id) const override;
  std::vector<std::uint32_t> LostCharacters(int id) const override;
  void SetFocus(int id) override;
  void SelectAllText(int id) override;
  int FocusedControl() const override;

  void ListClear(int id) override;
  int ListInsert(int id, int index, const std::string& text) override;
  void ListDelete(int id, int index) override;
  int ListCount(int id) const override;
  std::string ListText(int id, int index) const override;
  int ListSelection(int id) const override;
  void ListSelect(int id, int index) override;
  std::intptr_t ListItemData(int id, int index) const override;
  void SetListItemData(int id, int index, std::intptr_t data) override;
  bool ListChecked(int id, int index) const override;
  void SetListChecked(int id, int index, bool checked) override;

  int ComboAdd(int id, const std::string& text) override;
  int ComboCount(int id) const override;
  std::string ComboText(int id, int index) const override;
  int ComboSelection(int id) const override;
  void ComboSelect(int id, int index) override;

  void TreeClear(int id) override;
  void TreeSetImageList(int id, ImageListHandle images) override;
  void TreeSetItemHeight(int id, int pixels) override;
  TreeItem TreeInsertSorted(int id, const std::string& text, int image,
                            std::intptr_t data) override;
  TreeItem TreeFirstRoot(int id) const override;
  TreeItem TreeNext(int id, TreeItem item) const override;
  TreeItem TreeSelection(int id) const override;
  void TreeSelect(int id, TreeItem item) override;
  std::intptr_t TreeItemData(int id, TreeItem item) const override;
  std::string TreeItemText(int id, TreeItem item) const override;
  int TreeItemImage(int id, TreeItem item) const override;

  // Check list support for the window procedures.
  void ToggleChecked(int id, int index);
  // Width in pixels of the box column at the left of a check list item.
  int CheckBoxWidth(HWND list) const;
  void DrawCheckListItem(const DRAWITEMSTRUCT& item);
  // The window is now on a screen of `dpi` (WM_DPICHANGED).
  void DpiChanged(int dpi);

 private:
  HWND Item(int id) const { return GetDlgItem(hwnd_, id); }
  std::vector<char>& Checks(int id) { return checks_[id]; }
  void InvalidateListItem(int id, int index) const;
  static void ApplyTreeItemHeight(HWND tree, int pixels, int dpi);

  Win32Ui& ui_;
  Dialog& dialog_;
  HWND hwnd_ = nullptr;
  std::map<int, std::vector<char>> checks_;
  // Tree item heights as asked for, at 96 DPI, to follow a change of DPI.
  std::map<int, int> treeHeights_;
  int dpi_ = 96;
};

class Win32Ui : public UiServices {
 public:
  // `instance` holds the dialog templates.
  explicit Win32Ui(HINSTANCE instance) : instance_(instance) {}

  Answer ShowMessage(const MessageRequest& request) override;
  bool ChooseFile(const FileDialogRequest& request, std::string* path) override;
  int RunModal(Dialog& dialog) override;
  void SetWaitCursor(bool wait) override;

  // The dialog that is open on top, owner of boxes and nested dialogs.
  HWND TopDialog() const { return openDialogs_.empty() ? nullptr : openDialogs_.back(); }
  bool Waiting() const { return waitCount_ > 0; }

 private:
  friend class Win32DialogHost;
  HINSTANCE instance_;
  std::vector<HWND> openDialogs_;
  int waitCount_ = 0;
};

}  // namespace ocx
