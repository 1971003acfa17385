#include "fakes/headless_ui.h"

#include <algorithm>
#include <stdexcept>

#include "text/gbk.h"

namespace ocx {

// Builds one control per layout entry. An id that occurs twice shares a single control, which
// keeps the last kind and caption, while order_ lists the id twice.
HeadlessWindow::HeadlessWindow(Dialog& dialog, int templateId) : dialog_(dialog) {
  for (const ControlLayout& layout : DialogLayout(templateId)) {
    Control& control = controls_[layout.id];
    control.kind = layout.kind;
    control.text = layout.caption;
    order_.push_back(layout.id);
  }
}

// Throws for an unknown id instead of creating a control, as operator[] would. The reference stays
// valid across event handlers because controls are not removed from the map after construction.
HeadlessWindow::Control& HeadlessWindow::At(int id) {
  auto it = controls_.find(id);
  if (it == controls_.end()) throw std::out_of_range("no control " + std::to_string(id));
  return it->second;
}

const HeadlessWindow::Control& HeadlessWindow::At(int id) const {
  auto it = controls_.find(id);
  if (it == controls_.end()) throw std::out_of_range("no control " + std::to_string(id));
  return it->second;
}

HeadlessWindow::ListItem& HeadlessWindow::Item(int id, int index) {
  Control& control = At(id);
  if (index < 0 || index >= static_cast<int>(control.items.size()))
    throw std::out_of_range("no item " + std::to_string(index) + " in " + std::to_string(id));
  return control.items[static_cast<std::size_t>(index)];
}

const HeadlessWindow::ListItem& HeadlessWindow::Item(int id, int index) const {
  // The cast only reuses the range checks of the other overload, which looks the item up and
  // changes nothing.
  return const_cast<HeadlessWindow*>(this)->Item(id, index);
}

const HeadlessWindow::Node& HeadlessWindow::TreeNode(int id, TreeItem item) const {
  for (const Node& node : At(id).nodes)
    if (node.handle == item) return node;
  throw std::out_of_range("no tree item");
}

void HeadlessWindow::Raise(int id, UiEvent event, const UiInput& input) {
  // Events stop once the window is destroyed, but an ended window that is not yet destroyed still
  // delivers them.
  if (destroyed_) return;
  dialog_.HandleEvent(id, event, input);
}

void HeadlessWindow::EndDialog(int result) {
  // The first result wins: EndDialog(1) followed by EndDialog(2) leaves 1. The window is only
  // marked here, and DestroyIfEnded does the teardown later.
  if (ended_) return;
  ended_ = true;
  result_ = result;
}

void HeadlessWindow::DestroyIfEnded() {
  if (ended_ && !destroyed_) {
    dialog_.HandleDestroy();
    // Set after HandleDestroy, so events that the dialog causes during its own teardown still
    // reach it. Later calls do nothing.
    destroyed_ = true;
  }
}

void HeadlessWindow::SetText(int id, const std::string& text) {
  Control& control = At(id);
  control.text = text;
  control.lost.clear();
  control.allSelected = false;
  // Windows sends EN_CHANGE also when the program sets a single-line edit's
  // text (a multi-line edit stays silent on WM_SETTEXT).
  if (control.kind == ControlKind::Edit) Raise(id, UiEvent::TextChange);
}

void HeadlessWindow::ListClear(int id) {
  Control& control = At(id);
  control.items.clear();
  // -1 means no selection, and it has to be reset because the old index no longer names an item.
  control.selection = -1;
}

int HeadlessWindow::ListInsert(int id, int index, const std::string& text) {
  Control& control = At(id);
  int count = static_cast<int>(control.items.size());
  // An index out of range appends, which is how ComboAdd uses -1.
  if (index < 0 || index > count) index = count;
  control.items.insert(control.items.begin() + index, ListItem{text, 0, false});
  // Keeps the selection on the same item: with item 2 selected, an insert at 1 moves the selection
  // to 3. No selection (-1) stays as it is, since index is at least 0 here.
  if (control.selection >= index) ++control.selection;
  return index;
}

void HeadlessWindow::ListDelete(int id, int index) {
  Control& control = At(id);
  // Called for its range check alone: it throws before erase could get a bad iterator.
  Item(id, index);
  control.items.erase(control.items.begin() + index);
  // Deleting the selected item clears the selection, and deleting an earlier one shifts it:
  // selection 3 becomes 2 after item 1 goes. No event is raised.
  if (control.selection == index)
    control.selection = -1;
  else if (control.selection > index)
    --control.selection;
}

void HeadlessWindow::ListSelect(int id, int index) {
  Control& control = At(id);
  // An index out of range clears the selection. Unlike the user's SelectListItem, this raises no
  // event.
  control.selection = (index >= 0 && index < static_cast<int>(control.items.size())) ? index : -1;
}

int HeadlessWindow::ComboAdd(int id, const std::string& text) {
  return ListInsert(id, -1, text);
}

void HeadlessWindow::TreeClear(int id) {
  Control& control = At(id);
  control.nodes.clear();
  control.treeSelection = 0;
}

static bool TextLess(const std::string& a, const std::string& b) {
  // Case-insensitive for ASCII letters, as the tree view sorts.
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Unsigned, so bytes above 0x7F sort after ASCII instead of before it as negative chars could.
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return x < y;
  }
  // With a common prefix the shorter text comes first: "Ab" sorts before "abc".
  return a.size() < b.size();
}

TreeItem HeadlessWindow::TreeInsertSorted(int id, const std::string& text, int image,
                                          std::intptr_t data) {
  Control& control = At(id);
  // upper_bound puts a text after the ones that compare equal, so "Font" added after "font"
  // follows it.
  auto pos =
      std::upper_bound(control.nodes.begin(), control.nodes.end(), text,
                       [](const std::string& t, const Node& n) { return TextLess(t, n.text); });
  // Handles come from one counter for the whole window, starting at 1. This leaves 0 free for "no
  // item", and a handle from before TreeClear matches no later node.
  TreeItem handle = nextTreeItem_++;
  control.nodes.insert(pos, Node{handle, text, image, data});
  return handle;
}

TreeItem HeadlessWindow::TreeFirstRoot(int id) const {
  const Control& control = At(id);
  return control.nodes.empty() ? 0 : control.nodes.front().handle;
}

TreeItem HeadlessWindow::TreeNext(int id, TreeItem item) const {
  const Control& control = At(id);
  // Written as i + 1 < size so that an empty list does not wrap the unsigned size. The last node
  // and an unknown handle both give 0.
  for (std::size_t i = 0; i + 1 < control.nodes.size(); ++i)
    if (control.nodes[i].handle == item) return control.nodes[i + 1].handle;
  return 0;
}

void HeadlessWindow::TreeSelect(int id, TreeItem item) {
  At(id).treeSelection = item;
  // Raised for selections made by the program as well, even when the item was already selected.
  // The handle is not checked here; SelectTreeItem does that first.
  Raise(id, UiEvent::TreeSelChanged);
}

std::vector<std::string> HeadlessWindow::ListTexts(int id) const {
  std::vector<std::string> texts;
  for (const ListItem& item : At(id).items) texts.push_back(item.text);
  return texts;
}

std::vector<TreeItem> HeadlessWindow::TreeItems(int id) const {
  std::vector<TreeItem> items;
  for (const Node& node : At(id).nodes) items.push_back(node.handle);
  return items;
}

// --- user actions ---

void HeadlessWindow::Click(int id) {
  const Control& control = At(id);
  if (!control.visible || !control.enabled)
    throw std::logic_error("click on a hidden or disabled control " + std::to_string(id));
  Raise(id, UiEvent::Clicked);
  DestroyIfEnded();
}

void HeadlessWindow::Type(int id, const std::string& text) {
  TypeLosing(id, text, {});
}

void HeadlessWindow::TypeLosing(int id, const std::string& text, std::vector<std::uint32_t> lost) {
  if (At(id).readOnly) return;
  At(id).text = text;
  At(id).lost = std::move(lost);
  At(id).allSelected = false;
  Raise(id, UiEvent::TextChange);
  DestroyIfEnded();
}

void HeadlessWindow::PressEnter() {
  // Enter in a multi-line edit inserts a line break instead of a command.
  if (controls_.count(focus_) && At(focus_).kind == ControlKind::MultiLineEdit) {
    // A read-only edit swallows the key: no text, no event, and no OK command either.
    if (At(focus_).readOnly) return;
    At(focus_).text += "\r\n";
    Raise(focus_, UiEvent::TextChange);
  } else {
    // Also the path when focus_ names no control, as with its initial 0. The count test in the
    // condition keeps At from throwing then.
    Raise(kIdOk, UiEvent::Clicked);
  }
  DestroyIfEnded();
}

void HeadlessWindow::PressCtrlEnter() {
  Raise(focus_, UiEvent::CtrlEnter);
  DestroyIfEnded();
}

void HeadlessWindow::TypeInList(int id, const std::string& text, unsigned time) {
  // Rejects an unknown id even when the text is empty and the loop raises nothing.
  At(id);
  for (char c : text) {
    // One event per byte, so a two-byte character arrives as two events. All of them carry the
    // same time.
    Raise(id, UiEvent::CharTyped, UiInput{std::string(1, c), time});
    if (destroyed_) return;
  }
  DestroyIfEnded();
}

void HeadlessWindow::PressEscape() {
  Raise(kIdCancel, UiEvent::Clicked);
  DestroyIfEnded();
}

void HeadlessWindow::SelectListItem(int id, int index) {
  Control& control = At(id);
  Item(id, index);
  // Clicking the item already selected raises no SelChange, but a check list still gets its
  // LButtonDown.
  bool changed = control.selection != index;
  control.selection = index;
  if (changed) Raise(id, UiEvent::SelChange);
  if (control.kind == ControlKind::CheckList) Raise(id, UiEvent::LButtonDown);
  DestroyIfEnded();
}

void HeadlessWindow::SelectCombo(int id, int index) {
  Control& control = At(id);
  Item(id, index);
  control.selection = index;
  // Raised even when the same entry is picked again, unlike in SelectListItem.
  Raise(id, UiEvent::SelChange);
  DestroyIfEnded();
}

void HeadlessWindow::SelectTreeItem(int id, TreeItem item) {
  TreeNode(id, item);
  TreeSelect(id, item);
  DestroyIfEnded();
}

// Raises nothing itself. Callers toggle first and raise afterwards, so the handler reads the new
// check state.
bool HeadlessWindow::ToggleItem(int id, int index) {
  ListItem& item = Item(id, index);
  item.checked = !item.checked;
  return item.checked;
}

void HeadlessWindow::ClickCheckBox(int id, int index) {
  Control& control = At(id);
  ToggleItem(id, index);
  bool changed = control.selection != index;
  control.selection = index;
  if (changed) Raise(id, UiEvent::SelChange);
  Raise(id, UiEvent::LButtonDown);
  DestroyIfEnded();
}

void HeadlessWindow::DoubleClickItem(int id, int index) {
  Control& control = At(id);
  if (control.kind != ControlKind::CheckList) {
    // A plain list: the first click selects, the second reports the double click.
    if (control.selection != index) {
      control.selection = index;
      Raise(id, UiEvent::SelChange);
    }
    Raise(id, UiEvent::DoubleClick);
    DestroyIfEnded();
    return;
  }
  ToggleItem(id, index);
  control.selection = index;
  Raise(id, UiEvent::LButtonDblClk);
  DestroyIfEnded();
}

void HeadlessWindow::PressSpace(int id) {
  Control& control = At(id);
  // Without a selection nothing is toggled, yet the key event still goes out.
  if (control.selection >= 0) ToggleItem(id, control.selection);
  Raise(id, UiEvent::KeyDown);
  DestroyIfEnded();
}

void HeadlessWindow::PressOtherKey(int id) {
  Raise(id, UiEvent::KeyDown);
  DestroyIfEnded();
}

// --- HeadlessUi ---

std::unique_ptr<HeadlessWindow> HeadlessUi::Open(Dialog& dialog) {
  // The window keeps a reference to the dialog, so the dialog must outlive it. If initialisation
  // ends the dialog, the window stays undestroyed until a user action or DestroyIfEnded.
  auto window = std::make_unique<HeadlessWindow>(dialog, dialog.TemplateId());
  dialog.AttachWindow(window.get());
  dialog.HandleInitDialog();
  window->Show(true);
  return window;
}

Answer HeadlessUi::ShowMessage(const MessageRequest& request) {
  Answer answer;
  // A queued answer is returned as it is, without a check that the box has such a button.
  if (!answers_.empty()) {
    answer = answers_.front();
    answers_.pop_front();
  } else if (request.buttons == MessageButtons::Ok) {
    answer = Answer::Ok;
  } else if (request.buttons == MessageButtons::YesNo) {
    answer = request.defaultButton == 2 ? Answer::No : Answer::Yes;
  } else {
    answer = request.defaultButton == 2
                 ? Answer::No
                 : (request.defaultButton == 3 ? Answer::Cancel : Answer::Yes);
  }
  messages.push_back({request, answer});
  return answer;
}

bool HeadlessUi::ChooseFile(const FileDialogRequest& request, std::string* path) {
  // Logged before the answer is chosen, so cancelled requests appear in the log too.
  fileDialogs.push_back(request);
  if (files_.empty()) return false;
  std::optional<std::string> answer = files_.front();
  files_.pop_front();
  // A queued nullopt is used up by this cancel. *path is left untouched on either kind of cancel.
  if (!answer) return false;
  *path = *answer;
  return true;
}

int HeadlessUi::RunModal(Dialog& dialog) {
  ++modalRuns;
  HeadlessWindow window(dialog, dialog.TemplateId());
  dialog.AttachWindow(&window);
  dialog.HandleInitDialog();
  window.Show(true);
  if (!modals_.empty()) {
    // Taken off the queue before it runs, so a nested RunModal inside the script gets the next
    // entry. It runs even if initialisation has already ended the dialog.
    ModalScript script = std::move(modals_.front());
    modals_.pop_front();
    script(window);
  }
  // Escape first gives the dialog's own cancel handling a chance. If that leaves the dialog open,
  // the next line forces the end, so the result is kIdCancel.
  if (!window.HasEnded()) window.PressEscape();
  if (!window.HasEnded()) window.EndDialog(kIdCancel);
  window.DestroyIfEnded();
  return window.Result();
}

void HeadlessUi::SetWaitCursor(bool wait) {
  waitCursor = wait;
  // Counts requests to show the cursor, so two calls with true count as two even without a false
  // between them.
  if (wait) ++waitCursorShown;
}

std::vector<std::string> HeadlessUi::MessageTexts() const {
  std::vector<std::string> texts;
  for (const Message& m : messages) texts.push_back(m.request.text);
  return texts;
}

}  // namespace ocx
