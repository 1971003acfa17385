// Driving the real program from outside, as a person would: start it, find
// its windows, read their texts, click, type, press keys, answer message
// boxes and file dialogs, and take pictures. Everything goes through
// ordinary window messages; list and tree contents of the other process are
// read through its memory where Windows does not carry the data across.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

namespace ocx::drive {

// Pauses between polls while waiting for a window; the waits below give up
// after `timeoutMs`, so a program that never shows a window ends the test
// instead of hanging it.
constexpr int kDefaultTimeoutMs = 60000;

class AppProcess {
 public:
  AppProcess() = default;
  ~AppProcess();
  AppProcess(const AppProcess&) = delete;
  AppProcess& operator=(const AppProcess&) = delete;

  // Starts `exePath` with `workingDirectory` (empty: the exe's folder).
  bool Start(const std::wstring& exePath, const std::wstring& workingDirectory = L"");
  DWORD Id() const { return info_.dwProcessId; }
  HANDLE Handle() const { return info_.hProcess; }
  bool IsRunning() const;
  // True when the process ended within `timeoutMs`.
  bool WaitForExit(int timeoutMs = kDefaultTimeoutMs);
  DWORD ExitCode() const;
  void Terminate();

 private:
  PROCESS_INFORMATION info_ = {};
};

// The folder of the running test program, with a trailing backslash.
std::wstring OwnDirectory();

// Visible top-level windows of a process, in z-order.
std::vector<HWND> TopWindows(DWORD processId);
// A visible top-level dialog (class "#32770") of the process whose caption
// equals `caption` (any caption when empty); nullptr when there is none.
HWND FindDialog(DWORD processId, const std::wstring& caption = L"");
HWND WaitForDialog(DWORD processId, const std::wstring& caption = L"",
                   int timeoutMs = kDefaultTimeoutMs);
// Waits until `window` is gone or hidden; true when it went.
bool WaitUntilGone(HWND window, int timeoutMs = kDefaultTimeoutMs);
// Processes whose image file name (e.g. L"ocxwrap.exe") matches, case-blind.
std::vector<DWORD> ProcessesNamed(const std::wstring& imageName);

std::wstring Text(HWND window);
std::wstring ClassName(HWND window);
// The window's own WS_VISIBLE flag.
bool IsShown(HWND window);
// Children of a dialog in creation (template) order.
std::vector<HWND> Children(HWND dialog);

// Clicks a button by its command, as its BN_CLICKED would; posted, so a
// handler that opens a modal box does not block the driver.
void Click(HWND dialog, int id);
// Replaces an edit's text (the program sees EN_CHANGE, as after typing).
void SetEditText(HWND dialog, int id, const std::wstring& text);
// Posts a key press (down and up) to a window of the other process.
void PressKey(HWND window, UINT virtualKey);
// Posts Alt and a letter key to the focused window of a dialog, as a
// button's accelerator is pressed; the dialog's loop turns it into the
// system character that picks the button.
void PressAltKey(HWND window, wchar_t letter);
// Posts characters one by one as a keyboard types them, at the caret (a
// selection is replaced by the first one).
void TypeChars(HWND edit, const std::wstring& text);
// Ctrl+Enter as it reaches an edit: the line feed character that the
// dialog's loop makes of the key.
void PressCtrlEnter(HWND edit);
// Holds Ctrl and presses Enter on the real keyboard (SendInput), with
// `window` brought to the front first; the keys then take the whole way a
// person's keys take, through the program's dialog loop.
bool PressCtrlEnterOnKeyboard(HWND window);
// The window with the keyboard focus in the thread that owns `window`.
HWND FocusOf(HWND window);
// True when the whole text of an edit is selected (typing replaces it).
bool AllTextSelected(HWND edit);
// Asks a window to close, as its close box does.
void Close(HWND window);

// Message boxes: their text (the static with id 0xFFFF) and an answer by
// button id (IDOK, IDYES, IDNO, IDCANCEL).
std::wstring MessageBoxText(HWND box);
void Answer(HWND box, int buttonId);
// Fills in the file name of an open or save dialog and confirms it.
void AnswerFileDialog(HWND dialog, const std::wstring& path);

// Items of list box `id` (texts read by message).
std::vector<std::wstring> ListItems(HWND dialog, int id);
int ListSelection(HWND dialog, int id);
// Raises LBN_SELCHANGE and returns once the program has handled it.
void SelectListItem(HWND dialog, int id, int index);

struct TreeEntry {
  HTREEITEM item;
  std::wstring text;
};
// Root items of a tree view in the other process, in display order.
std::vector<TreeEntry> TreeItems(HWND tree, DWORD processId);
void SelectTreeItem(HWND tree, HTREEITEM item);  // raises TVN_SELCHANGED

// Saves what is on screen inside the window's frame as a 24-bit BMP.
bool SaveWindowImage(HWND window, const std::wstring& bmpPath);

// --- additions for whole runs of the wizard ---

// Polls `done` until it holds; false when `timeoutMs` passed first.
template <class Condition>
bool WaitFor(Condition done, int timeoutMs = kDefaultTimeoutMs) {
  for (int waited = 0; !done(); waited += 50) {
    if (waited >= timeoutMs) return false;
    Sleep(50);
  }
  return true;
}

// Types into an edit as a user does, replacing its whole text: unlike
// WM_SETTEXT, a replaced selection makes multi-line edits report EN_CHANGE.
void TypeText(HWND dialog, int id, const std::wstring& text);
// Types at the end of an edit key by key, as a keyboard does: each
// character is posted as WM_CHAR, and a line break ("\r\n") as a press of
// Enter, which goes through the program's dialog message loop (and is
// waited for, as it arrives there behind the characters already posted).
void TypeKeys(HWND edit, const std::wstring& text);
// Picks entry `index` of a drop-down list, raising CBN_SELCHANGE; sent, so
// what the program does about it is done when this returns (it must open
// no modal box).
void SelectComboItem(HWND dialog, int id, int index);
// The text in the file-name box of an open or save dialog.
std::wstring FileDialogName(HWND dialog);

// Owner-drawn check lists draw a box at the left of each item. These click
// it (the item is scrolled into view first) and tell from the pixels on
// screen whether it shows a check mark.
void ClickCheckBox(HWND list, int index);
bool ShowsCheckMark(HWND list, int index);

// UTF-8 of a UTF-16 text, for test messages.
std::string Utf8(const std::wstring& text);

}  // namespace ocx::drive
