// The window side of the wizard: a dialog window with its controls, and the
// modal services (message boxes, file dialogs, nested dialogs). The Win32
// adapter drives real windows; the headless adapter keeps every control's
// state in memory and, like Windows, raises a text-change event when the
// program itself sets an edit's text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ocx {

class Dialog;

// Events a control reports to its dialog.
enum class UiEvent {
  Clicked,         // BN_CLICKED
  SelChange,       // LBN_SELCHANGE / CBN_SELCHANGE
  TextChange,      // EN_CHANGE
  TreeSelChanged,  // TVN_SELCHANGED
  LButtonDown,     // check list: after its own handling of the press
  LButtonDblClk,   // check list: after its own handling of the double click
  KeyDown,         // check list: after its own handling of the key
  CtrlEnter,       // edit: Ctrl+Enter, which the edit then ignores
  CharTyped,       // list: a character typed, which the list does not search for itself
  DoubleClick,     // LBN_DBLCLK of a plain list
};

// What came with an event: the character typed (GBK) and when, in
// milliseconds of the system's message clock.
struct UiInput {
  std::string text;
  unsigned time = 0;
};

// Command ids of the dialog itself.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;

using TreeItem = std::uintptr_t;         // 0 is no item
using ImageListHandle = std::uintptr_t;  // 0 is none

class DialogWindow {
 public:
  virtual ~DialogWindow() = default;

  virtual void SetCaption(const std::string& text) = 0;
  virtual std::string Caption() const = 0;
  virtual void Show(bool show) = 0;
  // Paints pending changes at once (before a slow operation).
  virtual void UpdateNow() = 0;
  virtual void EndDialog(int result) = 0;

  virtual void ShowControl(int id, bool show) = 0;
  virtual bool IsControlVisible(int id) const = 0;
  virtual void EnableControl(int id, bool enable) = 0;
  virtual bool IsControlEnabled(int id) const = 0;
  // An edit the user can read and select in but not change.
  virtual void SetReadOnly(int id, bool readOnly) = 0;
  // Sets a control's text (caption of a static or button, contents of an
  // edit). Setting a single-line edit's text raises TextChange, as on
  // Windows; a multi-line edit raises nothing.
  virtual void SetText(int id, const std::string& text) = 0;
  virtual std::string Text(int id) const = 0;
  // The characters of the control's text that code page 936 cannot hold, as
  // code points, in order; Text() gave each of them as "?".
  virtual std::vector<std::uint32_t> LostCharacters(int id) const = 0;
  virtual void SetFocus(int id) = 0;
  // Selects the whole text of an edit, so that typing replaces it.
  virtual void SelectAllText(int id) = 0;
  virtual int FocusedControl() const = 0;  // 0 when none

  // List boxes, plain and check list. No call here raises an event.
  virtual void ListClear(int id) = 0;
  // Inserts at `index` (-1 appends); returns the new item's index.
  virtual int ListInsert(int id, int index, const std::string& text) = 0;
  virtual void ListDelete(int id, int index) = 0;
  virtual int ListCount(int id) const = 0;
  virtual std::string ListText(int id, int index) const = 0;
  virtual int ListSelection(int id) const = 0;  // -1 when none
  virtual void ListSelect(int id, int index) = 0;
  virtual std::intptr_t ListItemData(int id, int index) const = 0;
  virtual void SetListItemData(int id, int index, std::intptr_t data) = 0;
  virtual bool ListChecked(int id, int index) const = 0;
  virtual void SetListChecked(int id, int index, bool checked) = 0;

  // Drop-down list combo box. No call here raises an event.
  virtual int ComboAdd(int id, const std::string& text) = 0;
  virtual int ComboCount(int id) const = 0;
  virtual std::string ComboText(int id, int index) const = 0;
  virtual int ComboSelection(int id) const = 0;  // -1 when none
  virtual void ComboSelect(int id, int index) = 0;

  // Tree view holding a flat list of root items.
  virtual void TreeClear(int id) = 0;
  virtual void TreeSetImageList(int id, ImageListHandle images) = 0;
  virtual void TreeSetItemHeight(int id, int pixels) = 0;
  // Inserts at the root in sorted order of the texts.
  virtual TreeItem TreeInsertSorted(int id, const std::string& text, int image,
                                    std::intptr_t data) = 0;
  virtual TreeItem TreeFirstRoot(int id) const = 0;
  virtual TreeItem TreeNext(int id, TreeItem item) const = 0;
  virtual TreeItem TreeSelection(int id) const = 0;
  // Selects an item (0: none); raises TreeSelChanged, as on Windows.
  virtual void TreeSelect(int id, TreeItem item) = 0;
  virtual std::intptr_t TreeItemData(int id, TreeItem item) const = 0;
  virtual std::string TreeItemText(int id, TreeItem item) const = 0;
  virtual int TreeItemImage(int id, TreeItem item) const = 0;
};

// Message boxes, as the wizard uses them.
enum class MessageButtons { Ok, YesNo, YesNoCancel };
enum class MessageIcon { Exclamation, Question, Information, Error };
enum class Answer { Ok, Cancel, Yes, No };

struct MessageRequest {
  std::string text;
  std::string title;
  MessageButtons buttons = MessageButtons::Ok;
  MessageIcon icon = MessageIcon::Exclamation;
  int defaultButton = 1;  // 1 or 2
};

// A question as the program asks every Yes/No question: titled "询问", with
// the question icon and the given default button.
inline MessageRequest YesNoQuestion(const std::string& text, int defaultButton) {
  MessageRequest request;
  request.text = text;
  request.title = "询问";
  request.buttons = MessageButtons::YesNo;
  request.icon = MessageIcon::Question;
  request.defaultButton = defaultButton;
  return request;
}

// Flags of the file dialogs, with the values of OPENFILENAME's flags.
enum : unsigned {
  kFileOverwritePrompt = 0x2,
  kFileHideReadOnly = 0x4,
  kFilePathMustExist = 0x800,
  kFileMustExist = 0x1000,
};

struct FileDialogRequest {
  bool save = false;
  std::string title;
  // Filter in the "text|pattern|text|pattern||" form.
  std::string filter;
  std::string defaultExtension;
  std::string initialName;
  // The folder the dialog starts in (when the initial name has none); empty:
  // the dialog's own choice.
  std::string initialFolder;
  unsigned flags = 0;
};

class UiServices {
 public:
  virtual ~UiServices() = default;
  // Owner is the top dialog window that is open at the time.
  virtual Answer ShowMessage(const MessageRequest& request) = 0;
  // True with the chosen full path; false when cancelled.
  virtual bool ChooseFile(const FileDialogRequest& request, std::string* path) = 0;
  // Creates the dialog's window from its template and runs it modally;
  // returns the result given to EndDialog.
  virtual int RunModal(Dialog& dialog) = 0;
  virtual void SetWaitCursor(bool wait) = 0;
};

// The wait cursor for as long as this lives: a load that returns early
// still gives the arrow back.
class WaitCursor {
 public:
  explicit WaitCursor(UiServices& ui) : ui_(ui) { ui_.SetWaitCursor(true); }
  ~WaitCursor() { ui_.SetWaitCursor(false); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  UiServices& ui_;
};

}  // namespace ocx
