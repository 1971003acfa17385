// In-memory windows and scripted modal answers for the native tests.
// A HeadlessWindow keeps each control's state; its user actions (Click,
// Type, Select...) change that state and raise the events Windows raises.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/ui_port.h"
#include "resources/dialog_layouts.h"

namespace ocx {

class HeadlessWindow : public DialogWindow {
 public:
  HeadlessWindow(Dialog& dialog, int templateId);

  // --- DialogWindow ---
  void SetCaption(const std::string& text) override { caption_ = text; }
  std::string Caption() const override { return caption_; }
  void Show(bool show) override { shown_ = show; }
  void UpdateNow() override { ++paintCount_; }
  void EndDialog(int result) override;
  void ShowControl(int id, bool show) override { At(id).visible = show; }
  bool IsControlVisible(int id) const override { return At(id).visible; }
  void EnableControl(int id, bool enable) override { At(id).enabled = enable; }
  bool IsControlEnabled(int id) const override { return At(id).enabled; }
  void SetReadOnly(int id, bool readOnly) override { At(id).readOnly = readOnly; }
  void SetText(int id, const std::string& text) override;
  std::string Text(int id) const override { return At(id).text; }
  std::vector<std::uint32_t> LostCharacters(int id) const override { return At(id).lost; }
  void SetFocus(int id) override { focus_ = id; }
  void SelectAllText(int id) override { At(id).allSelected = true; }
  int FocusedControl() const override { return focus_; }
  void ListClear(int id) override;
  int ListInsert(int id, int index, const std::string& text) override;
  void ListDelete(int id, int index) override;
  int ListCount(int id) const override { return static_cast<int>(At(id).items.size()); }
  std::string ListText(int id, int index) const override { return Item(id, index).text; }
  int ListSelection(int id) const override { return At(id).selection; }
  void ListSelect(int id, int index) override;
  std::intptr_t ListItemData(int id, int index) const override { return Item(id, index).data; }
  void SetListItemData(int id, int index, std::intptr_t data) override {
    Item(id, index).data = data;
  }
  bool ListChecked(int id, int index) const override { return Item(id, index).checked; }
  void SetListChecked(int id, int index, bool checked) override {
    Item(id, index).checked = checked;
  }
  int ComboAdd(int id, const std::string& text) override;
  int ComboCount(int id) const override { return ListCount(id); }
  std::string ComboText(int id, int index) const override { return ListText(id, index); }
  int ComboSelection(int id) const override { return ListSelection(id); }
  void ComboSelect(int id, int index) override { ListSelect(id, index); }
  void TreeClear(int id) override;
  void TreeSetImageList(int id, ImageListHandle images) override { At(id).imageList = images; }
  void TreeSetItemHeight(int id, int pixels) override { At(id).itemHeight = pixels; }
  TreeItem TreeInsertSorted(int id, const std::string& text, int image,
                            std::intptr_t data) override;
  TreeItem TreeFirstRoot(int id) const override;
  TreeItem TreeNext(int id, TreeItem item) const override;
  TreeItem TreeSelection(int id) const override { return At(id).treeSelection; }
  void TreeSelect(int id, TreeItem item) override;
  std::intptr_t TreeItemData(int id, TreeItem item) const override {
    return TreeNode(id, item).data;
  }
  std::string TreeItemText(int id, TreeItem item) const override { return TreeNode(id, item).text; }
  int TreeItemImage(int id, TreeItem item) const override { return TreeNode(id, item).image; }

  // --- What a user does ---
  void Click(int id);  // a button
  // Replaces an edit's text as typed; a read-only edit keeps its text and raises nothing.
  void Type(int id, const std::string& text);
  // The same with characters code page 936 lacks among what was typed: the
  // text holds "?" for each, as the real window gives it.
  void TypeLosing(int id, const std::string& text, std::vector<std::uint32_t> lost);
  void PressEnter();   // the dialog's OK command
  void PressEscape();  // the dialog's cancel command
  void CloseBox() { PressEscape(); }
  void SelectListItem(int id, int index);  // a click on the item's text
  void SelectCombo(int id, int index);
  void SelectTreeItem(int id, TreeItem item);
  // Check list: a click on the item's box, a double click on the item, the
  // space bar on the selected item, any other key. A double click on a
  // plain list selects the item and reports the double click.
  void ClickCheckBox(int id, int index);
  void DoubleClickItem(int id, int index);
  void PressSpace(int id);
  void PressOtherKey(int id);
  // Ctrl+Enter in the focused control.
  void PressCtrlEnter();
  // Characters typed one by one into a list at `time` (milliseconds).
  void TypeInList(int id, const std::string& text, unsigned time);

  // --- Inspection ---
  bool IsShown() const { return shown_; }
  bool HasEnded() const { return ended_; }
  bool IsDestroyed() const { return destroyed_; }
  bool IsReadOnly(int id) const { return At(id).readOnly; }
  // The edit's whole text is selected (typing replaces it).
  bool IsAllSelected(int id) const { return At(id).allSelected; }
  int Result() const { return result_; }
  int PaintCount() const { return paintCount_; }
  int ItemHeight(int id) const { return At(id).itemHeight; }
  ImageListHandle TreeImageList(int id) const { return At(id).imageList; }
  bool HasControl(int id) const { return controls_.count(id) != 0; }
  ControlKind KindOf(int id) const { return At(id).kind; }
  std::vector<int> ControlIds() const { return order_; }
  std::vector<std::string> ListTexts(int id) const;
  std::vector<TreeItem> TreeItems(int id) const;
  // Destroys the window once it has ended (as the modal loop does).
  void DestroyIfEnded();

 private:
  struct ListItem {
    std::string text;
    std::intptr_t data = 0;
    bool checked = false;
  };
  struct Node {
    TreeItem handle;
    std::string text;
    int image;
    std::intptr_t data;
  };
  struct Control {
    ControlKind kind = ControlKind::Static;
    bool visible = true;
    bool enabled = true;
    bool readOnly = false;
    bool allSelected = false;
    std::string text;
    std::vector<std::uint32_t> lost;  // of `text`, as typed
    std::vector<ListItem> items;
    int selection = -1;
    std::vector<Node> nodes;  // in sorted order
    TreeItem treeSelection = 0;
    ImageListHandle imageList = 0;
    int itemHeight = 0;
  };
  Control& At(int id);
  const Control& At(int id) const;
  ListItem& Item(int id, int index);
  const ListItem& Item(int id, int index) const;
  const Node& TreeNode(int id, TreeItem item) const;
  void Raise(int id, UiEvent event, const UiInput& input = UiInput());
  bool ToggleItem(int id, int index);

  Dialog& dialog_;
  std::map<int, Control> controls_;
  std::vector<int> order_;
  std::string caption_;
  bool shown_ = false;
  bool ended_ = false;
  bool destroyed_ = false;
  int result_ = 0;
  int focus_ = 0;
  int paintCount_ = 0;
  TreeItem nextTreeItem_ = 1;
};

class HeadlessUi : public UiServices {
 public:
  struct Message {
    MessageRequest request;
    Answer answer;
  };
  using ModalScript = std::function<void(HeadlessWindow&)>;

  // Opens a dialog without a modal loop, for a test to drive; OnInitDialog
  // has run when it returns.
  std::unique_ptr<HeadlessWindow> Open(Dialog& dialog);

  // --- UiServices ---
  Answer ShowMessage(const MessageRequest& request) override;
  bool ChooseFile(const FileDialogRequest& request, std::string* path) override;
  // Runs the next scripted modal script on the new window; a dialog that the
  // script leaves open is cancelled.
  int RunModal(Dialog& dialog) override;
  void SetWaitCursor(bool wait) override;

  // --- Scripting ---
  // Answers for the next message boxes, in order. With none queued, a box is
  // answered with its default button.
  void QueueAnswer(Answer answer) { answers_.push_back(answer); }
  // Answers for the next file dialogs: a path, or nullopt to cancel. With
  // none queued, a file dialog is cancelled.
  void QueueFile(std::optional<std::string> path) { files_.push_back(std::move(path)); }
  void QueueModal(ModalScript script) { modals_.push_back(std::move(script)); }

  // --- What happened ---
  std::vector<Message> messages;
  std::vector<FileDialogRequest> fileDialogs;
  int modalRuns = 0;
  bool waitCursor = false;
  int waitCursorShown = 0;
  std::vector<std::string> MessageTexts() const;
  void ClearLog() {
    messages.clear();
    fileDialogs.clear();
  }

 private:
  std::deque<Answer> answers_;
  std::deque<std::optional<std::string>> files_;
  std::deque<ModalScript> modals_;
};

}  // namespace ocx
