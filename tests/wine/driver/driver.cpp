/*
 * Drives another program's dialogs from outside: it starts or finds the process, looks up its
 * visible windows, works their controls by message and reads back what they show. A caller goes
 * from a process id through FindDialog or WaitForDialog to a dialog handle, and from there to
 * controls by id. Sent messages return once the other program has handled them, so their effect
 * can be read at once; posted ones return immediately, and the caller has to wait for the effect.
 * Tree texts pass through memory allocated in the other process, while pictures and check marks
 * are read off the screen.
 */
#include "driver.h"

#include <commctrl.h>
#include <tlhelp32.h>

#include <cstdio>
#include <vector>

namespace ocx::drive {

namespace {

// Waits add up these pauses and not the time spent looking, so a timeout is a lower bound.
constexpr int kPollMs = 50;

// Passed through EnumWindows as its LPARAM; the list belongs to the caller and has to outlive the
// enumeration.
struct FindContext {
  DWORD processId;
  std::vector<HWND>* windows;
};

// Returns TRUE for windows of other processes too, since FALSE would end the enumeration.
BOOL CALLBACK CollectTop(HWND window, LPARAM context) {
  auto* find = reinterpret_cast<FindContext*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == find->processId && IsWindowVisible(window)) find->windows->push_back(window);
  return TRUE;
}

// Memory in another process for the messages that carry pointers.
class RemoteBuffer {
 public:
  // Either step can fail, and then address_ stays null; callers have to check Ok() before using
  // the buffer.
  RemoteBuffer(DWORD processId, std::size_t size) : size_(size) {
    process_ =
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (process_ != nullptr) {
      address_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
    }
  }
  ~RemoteBuffer() {
    // Freed before the handle is closed, because freeing needs the handle. MEM_RELEASE requires a
    // size of 0 and gives back the whole block.
    if (address_ != nullptr) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    if (process_ != nullptr) CloseHandle(process_);
  }
  // A copy would free the same memory and close the same handle a second time.
  RemoteBuffer(const RemoteBuffer&) = delete;
  RemoteBuffer& operator=(const RemoteBuffer&) = delete;
  bool Ok() const { return address_ != nullptr; }
  // The address is valid in the other process only: it may be passed in messages but not
  // dereferenced here.
  char* Address() const { return static_cast<char*>(address_); }
  // Offsets are in bytes and are not checked against the size; the caller keeps offset plus size
  // within the buffer.
  bool Write(std::size_t offset, const void* data, std::size_t size) {
    return WriteProcessMemory(process_, Address() + offset, data, size, nullptr) != 0;
  }
  bool Read(std::size_t offset, void* data, std::size_t size) const {
    return ReadProcessMemory(process_, Address() + offset, data, size, nullptr) != 0;
  }

 private:
  HANDLE process_ = nullptr;
  void* address_ = nullptr;
  std::size_t size_;
};

}  // namespace

// A program still running is ended together with its object, so a test that stops early does not
// leave it behind.
AppProcess::~AppProcess() {
  if (info_.hProcess != nullptr) {
    if (IsRunning()) Terminate();
    CloseHandle(info_.hProcess);
    CloseHandle(info_.hThread);
  }
}

bool AppProcess::Start(const std::wstring& exePath, const std::wstring& workingDirectory) {
  std::wstring directory = workingDirectory;
  // Without a working directory the program's own folder is used. A bare file name has no
  // separator, so npos + 1 wraps to 0, the folder stays empty and the caller's current directory
  // is inherited.
  if (directory.empty()) directory = exePath.substr(0, exePath.find_last_of(L"\\/") + 1);
  std::wstring commandLine = L"\"" + exePath + L"\"";
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  // CreateProcessW may write into the command line, so it gets the string's own buffer and not a
  // constant one.
  return CreateProcessW(exePath.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                        directory.empty() ? nullptr : directory.c_str(), &startup, &info_) != 0;
}

// A wait of 0 ms only asks for the state. A process that was never started counts as not running.
bool AppProcess::IsRunning() const {
  return info_.hProcess != nullptr && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
}

// False means either that the time ran out or that nothing was started.
bool AppProcess::WaitForExit(int timeoutMs) {
  return info_.hProcess != nullptr &&
         WaitForSingleObject(info_.hProcess, static_cast<DWORD>(timeoutMs)) == WAIT_OBJECT_0;
}

// STILL_ACTIVE is the answer for a running program and also for one that was never started.
DWORD AppProcess::ExitCode() const {
  DWORD code = STILL_ACTIVE;
  if (info_.hProcess != nullptr) GetExitCodeProcess(info_.hProcess, &code);
  return code;
}

void AppProcess::Terminate() {
  if (info_.hProcess == nullptr) return;
  TerminateProcess(info_.hProcess, 1);
  // TerminateProcess only begins the end; the wait lets the process release its files and windows
  // before the caller goes on.
  WaitForSingleObject(info_.hProcess, 10000);
}

// The result keeps its trailing separator, so a file name can be appended directly. The buffer is
// large enough for the longest path Windows allows.
std::wstring OwnDirectory() {
  std::vector<wchar_t> buffer(32768, L'\0');
  DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  std::wstring path(buffer.data(), length);
  return path.substr(0, path.find_last_of(L"\\/") + 1);
}

std::vector<HWND> TopWindows(DWORD processId) {
  std::vector<HWND> windows;
  FindContext context = {processId, &windows};
  EnumWindows(CollectTop, reinterpret_cast<LPARAM>(&context));
  return windows;
}

// #32770 is the window class of system dialogs, message boxes included. An empty caption accepts
// the first dialog found.
HWND FindDialog(DWORD processId, const std::wstring& caption) {
  for (HWND window : TopWindows(processId)) {
    if (ClassName(window) != L"#32770") continue;
    if (caption.empty() || Text(window) == caption) return window;
  }
  return nullptr;
}

// Looks before it checks the time, so a timeout of 0 still looks once. With 120 ms it looks at 0,
// 50, 100 and 150 and then returns null.
HWND WaitForDialog(DWORD processId, const std::wstring& caption, int timeoutMs) {
  for (int waited = 0;; waited += kPollMs) {
    HWND window = FindDialog(processId, caption);
    if (window != nullptr || waited >= timeoutMs) return window;
    Sleep(kPollMs);
  }
}

// A window that is only hidden counts as gone, since a program may keep its dialog for later use.
bool WaitUntilGone(HWND window, int timeoutMs) {
  for (int waited = 0;; waited += kPollMs) {
    if (!IsWindow(window) || !IsWindowVisible(window)) return true;
    if (waited >= timeoutMs) return false;
    Sleep(kPollMs);
  }
}

std::vector<DWORD> ProcessesNamed(const std::wstring& imageName) {
  std::vector<DWORD> found;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return found;
  PROCESSENTRY32W entry = {};
  // Process32FirstW fails unless the size is filled in first.
  entry.dwSize = sizeof(entry);
  for (BOOL more = Process32FirstW(snapshot, &entry); more;
       more = Process32NextW(snapshot, &entry)) {
    // The whole image name is compared, extension included, without regard to case.
    if (lstrcmpiW(entry.szExeFile, imageName.c_str()) == 0) found.push_back(entry.th32ProcessID);
  }
  CloseHandle(snapshot);
  return found;
}

std::wstring Text(HWND window) {
  // WM_GETTEXT is carried across processes, unlike GetWindowText's
  // shortcut for other processes' controls.
  LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
  if (length <= 0) return std::wstring();
  // One more than the announced length, for the terminating NUL. The result is cut to what was
  // actually copied, as the text may have changed in between.
  std::vector<wchar_t> buffer(static_cast<std::size_t>(length) + 1, L'\0');
  LRESULT got =
      SendMessageW(window, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
  return std::wstring(buffer.data(), static_cast<std::size_t>(got > 0 ? got : 0));
}

std::wstring ClassName(HWND window) {
  wchar_t name[256] = {};
  GetClassNameW(window, name, 256);
  return name;
}

// Reads the control's own style bit. IsWindowVisible would also be false when a parent is hidden.
bool IsShown(HWND window) {
  return (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

// Direct children only, in their z-order, which in a dialog is also the tab order.
std::vector<HWND> Children(HWND dialog) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  return children;
}

// Posted, because a button that opens a modal dialog would keep a sent message from returning
// until that dialog closes. The command goes straight to the dialog, without a check that the
// button is enabled.
void Click(HWND dialog, int id) {
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

void SetEditText(HWND dialog, int id, const std::wstring& text) {
  SendMessageW(GetDlgItem(dialog, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void PressKey(HWND window, UINT virtualKey) {
  UINT scan = MapVirtualKeyW(virtualKey, 0);
  // The low word is the repeat count and bits 16 to 23 are the scan code; the key-up message adds
  // bits 30 and 31 (was down, now released). Enter with scan code 0x1C gives 0x001C0001 and then
  // 0xC01C0001.
  PostMessageW(window, WM_KEYDOWN, virtualKey, 1 | (scan << 16));
  PostMessageW(window, WM_KEYUP, virtualKey, 1 | (scan << 16) | (3u << 30));
}

void PressAltKey(HWND window, wchar_t letter) {
  // Virtual keys of letters are their capitals.
  UINT key = letter >= L'a' && letter <= L'z' ? letter - L'a' + L'A' : letter;
  UINT scan = MapVirtualKeyW(key, 0);
  const LPARAM alt = 1u << 29;  // the context code: Alt is held
  PostMessageW(window, WM_SYSKEYDOWN, key, 1 | (scan << 16) | alt);
  PostMessageW(window, WM_SYSKEYUP, key, 1 | (scan << 16) | alt | (3u << 30));
}

// Posts finished characters without key messages, and returns before the edit has taken them.
void TypeChars(HWND edit, const std::wstring& text) {
  for (wchar_t c : text) PostMessageW(edit, WM_CHAR, c, 1);
}

// Ctrl+Enter arrives in an edit as the character 0x0A, where plain Enter gives 0x0D. Only that
// character is posted, so the program's loop sees no key.
void PressCtrlEnter(HWND edit) {
  PostMessageW(edit, WM_CHAR, L'\n', 1 | (MapVirtualKeyW(VK_RETURN, 0) << 16));
}

// Uses real keyboard input, which goes to whatever window is in front; if this one does not get
// there in 5 seconds, nothing is typed.
bool PressCtrlEnterOnKeyboard(HWND window) {
  SetForegroundWindow(window);
  if (!WaitFor([&] { return GetForegroundWindow() == window; }, 5000)) return false;
  INPUT keys[4] = {};
  // Ctrl down, Enter down, Enter up, Ctrl up: the last two entries are the releases, hence i >= 2
  // below.
  const WORD order[4] = {VK_CONTROL, VK_RETURN, VK_RETURN, VK_CONTROL};
  for (int i = 0; i < 4; ++i) {
    keys[i].type = INPUT_KEYBOARD;
    keys[i].ki.wVk = order[i];
    keys[i].ki.wScan = static_cast<WORD>(MapVirtualKeyW(order[i], 0));
    keys[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
  }
  return SendInput(4, keys, sizeof(INPUT)) == 4;
}

// GetFocus answers only for the caller's own input queue, so the focus is read from the state of
// the window's thread.
HWND FocusOf(HWND window) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

// An empty edit counts as fully selected, since start, end and length are all 0.
bool AllTextSelected(HWND edit) {
  DWORD start = 0, end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return start == 0 && static_cast<LRESULT>(end) == SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0);
}

// Posted, so a question the program asks before closing does not block the caller.
void Close(HWND window) {
  PostMessageW(window, WM_CLOSE, 0, 0);
}

// 0xFFFF is the id of the text in a standard message box.
std::wstring MessageBoxText(HWND box) {
  return Text(GetDlgItem(box, 0xFFFF));
}

void Answer(HWND box, int buttonId) {
  Click(box, buttonId);
}

void AnswerFileDialog(HWND dialog, const std::wstring& path) {
  // The name box of the explorer-style dialogs is combo 0x47C (with an
  // inner edit) or edit 0x480 in the older layout.
  HWND name = GetDlgItem(dialog, 0x47C);
  if (name == nullptr) name = GetDlgItem(dialog, 0x480);
  // The path is sent and the click posted, so the name is in place before OK is handled.
  if (name != nullptr) SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
  Click(dialog, IDOK);
}

std::vector<std::wstring> ListItems(HWND dialog, int id) {
  HWND list = GetDlgItem(dialog, id);
  std::vector<std::wstring> items;
  LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  // LB_GETTEXT copies the whole item, however long it is by then: the
  // program may have replaced it after LB_GETTEXTLEN answered, so the
  // buffer has room to spare and a text longer than announced is read again.
  constexpr std::size_t kSpare = 32768;
  // A failed count is negative, so a missing list gives no items.
  for (LRESULT i = 0; i < count; ++i) {
    std::wstring text;
    for (int attempt = 0; attempt < 3; ++attempt) {
      LRESULT length = SendMessageW(list, LB_GETTEXTLEN, i, 0);
      // An item whose length cannot be read still gets an empty entry, so positions in the result
      // match the list's indexes.
      if (length < 0) break;
      std::vector<wchar_t> buffer(static_cast<std::size_t>(length) + 1 + kSpare, L'\0');
      LRESULT got = SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buffer.data()));
      text.assign(buffer.data(), static_cast<std::size_t>(got > 0 ? got : 0));
      // Announced as 5 and copied as 9 means that the item was replaced in between, so it is read
      // again, three times at most.
      if (got <= length) break;
    }
    items.push_back(text);
  }
  return items;
}

// Gives -1 (LB_ERR) when nothing is selected.
int ListSelection(HWND dialog, int id) {
  return static_cast<int>(SendMessageW(GetDlgItem(dialog, id), LB_GETCURSEL, 0, 0));
}

void SelectListItem(HWND dialog, int id, int index) {
  HWND list = GetDlgItem(dialog, id);
  // LB_SETCURSEL does not notify the parent, so the notification a user's choice would cause is
  // sent by hand below.
  SendMessageW(list, LB_SETCURSEL, index, 0);
  // Sent, not posted: a posted notification could be handled between two
  // later messages of the caller, e.g. refill the name edit while it types.
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

// Lists the top level only: it starts at the first root item and follows siblings, never children.
std::vector<TreeEntry> TreeItems(HWND tree, DWORD processId) {
  std::vector<TreeEntry> entries;
  constexpr int kChars = 1024;
  // The buffer holds the query structure with the text right behind it. The structure contains
  // pointers, so both processes need the same pointer size.
  RemoteBuffer remote(processId, sizeof(TVITEMW) + kChars * sizeof(wchar_t));
  if (!remote.Ok()) return entries;
  auto* remoteText = reinterpret_cast<wchar_t*>(remote.Address() + sizeof(TVITEMW));
  auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
  while (item != nullptr) {
    TVITEMW query = {};
    query.mask = TVIF_TEXT | TVIF_HANDLE;
    query.hItem = item;
    query.pszText = remoteText;
    query.cchTextMax = kChars;
    std::wstring text;
    if (remote.Write(0, &query, sizeof(query)) &&
        SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(remote.Address()))) {
      // One character longer than the text area, so the copy is terminated even when the text
      // fills all of it.
      std::vector<wchar_t> buffer(kChars + 1, L'\0');
      remote.Read(sizeof(TVITEMW), buffer.data(), kChars * sizeof(wchar_t));
      text = buffer.data();
    }
    entries.push_back({item, text});
    item = reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)));
  }
  return entries;
}

// Unlike a list box, the tree notifies its parent of this change itself.
void SelectTreeItem(HWND tree, HTREEITEM item) {
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
}

// Copies the window's rectangle from the screen, so anything lying over the window is in the
// picture too.
bool SaveWindowImage(HWND window, const std::wstring& bmpPath) {
  RECT frame;
  if (!GetWindowRect(window, &frame)) return false;
  int width = frame.right - frame.left;
  int height = frame.bottom - frame.top;
  if (width <= 0 || height <= 0) return false;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // A positive height stores the bottom row first, the order used in a BMP file, so the bits can
  // be written unchanged.
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  bool saved = false;
  if (bitmap != nullptr) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, frame.left, frame.top, SRCCOPY);
    // GDI may still hold the copy in its batch; the bits are complete only after the flush.
    GdiFlush();
    // Rows are padded to a multiple of 4 bytes: 101 pixels take 303 bytes and are stored as 304.
    DWORD rowBytes = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
    DWORD imageBytes = rowBytes * static_cast<DWORD>(height);
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    file.bfSize = file.bfOffBits + imageBytes;
    info.bmiHeader.biSizeImage = imageBytes;
    FILE* out = _wfopen(bmpPath.c_str(), L"wb");
    if (out != nullptr) {
      saved = fwrite(&file, sizeof(file), 1, out) == 1 &&
              fwrite(&info.bmiHeader, sizeof(BITMAPINFOHEADER), 1, out) == 1 &&
              fwrite(bits, imageBytes, 1, out) == 1;
      // The file is closed even after a failed write, and an error while closing counts as not
      // saved.
      saved = fclose(out) == 0 && saved;
    }
    // A bitmap cannot be deleted while it is selected into a device context.
    SelectObject(memory, old);
    DeleteObject(bitmap);
  }
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return saved;
}

// Replaces the text by way of the selection, as an undoable edit, and not with WM_SETTEXT as
// SetEditText does.
void TypeText(HWND dialog, int id, const std::wstring& text) {
  HWND edit = GetDlgItem(dialog, id);
  SendMessageW(edit, EM_SETSEL, 0, -1);
  SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

void TypeKeys(HWND edit, const std::wstring& text) {
  auto length = [edit] { return SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0); };
  // The length the edit should have once all posted characters have arrived. For "ab\ncd" in an
  // empty edit it is 2 before the Enter, 4 after it and 6 at the end; the last characters are not
  // waited for.
  LRESULT typed = length();
  SendMessageW(edit, EM_SETSEL, typed, typed);
  for (std::size_t i = 0; i < text.size(); ++i) {
    wchar_t c = text[i];
    // A "\r\n" pair is one Enter, so its second half is skipped.
    if (c == L'\n' && i > 0 && text[i - 1] == L'\r') continue;
    if (c == L'\r' || c == L'\n') {
      // The program's loop turns the key into a character that it posts
      // behind whatever is queued, so the key waits for the characters
      // before it, and the rest for the line break (two characters).
      WaitFor([&] { return length() == typed; }, 5000);
      PressKey(edit, VK_RETURN);
      typed += 2;
      WaitFor([&] { return length() == typed; }, 5000);
    } else {
      PostMessageW(edit, WM_CHAR, c, 1);
      ++typed;
    }
  }
}

void SelectComboItem(HWND dialog, int id, int index) {
  HWND combo = GetDlgItem(dialog, id);
  SendMessageW(combo, CB_SETCURSEL, index, 0);
  // As with list boxes, setting the selection by message does not notify the dialog, so this does.
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

std::wstring FileDialogName(HWND dialog) {
  HWND name = GetDlgItem(dialog, 0x47C);
  if (name == nullptr) name = GetDlgItem(dialog, 0x480);
  return name != nullptr ? Text(name) : std::wstring();
}

namespace {

// Where the program draws the box of a check list item, in list client
// coordinates: a square of at most 13 pixels, 2 pixels from the left edge,
// centred in the row.
RECT CheckBoxRect(HWND list, int index) {
  RECT row = {};
  SendMessageW(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&row));
  int height = row.bottom - row.top;
  // 13 pixels with a margin of 2 at 96 DPI, as much larger at the screen's DPI.
  HDC screen = GetDC(nullptr);
  int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  int limit = MulDiv(13, dpi, 96);
  // At 96 DPI a row of 16 gives a box of 13, one pixel below the row's top, and a row of 13 gives
  // 11. At 144 DPI the limit is 20 and the margin 3.
  int size = height - 2 < limit ? height - 2 : limit;
  RECT box;
  box.left = row.left + MulDiv(2, dpi, 96);
  box.top = row.top + (height - size) / 2;
  box.right = box.left + size;
  box.bottom = box.top + size;
  return box;
}

void ScrollIntoView(HWND list, int index) {
  RECT client = {}, row = {};
  GetClientRect(list, &client);
  SendMessageW(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&row));
  // A row that is only partly visible is scrolled as well, since its box might be cut off.
  if (row.top < client.top || row.bottom > client.bottom) {
    SendMessageW(list, LB_SETTOPINDEX, index, 0);
  }
}

}  // namespace

void ClickCheckBox(HWND list, int index) {
  // Scrolled first, because scrolling moves the row and with it the point to click.
  ScrollIntoView(list, index);
  RECT box = CheckBoxRect(list, index);
  LPARAM at = MAKELPARAM((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(list, WM_LBUTTONUP, 0, at);
}

bool ShowsCheckMark(HWND list, int index) {
  ScrollIntoView(list, index);
  // Let the program paint what it has invalidated before looking.
  RedrawWindow(list, nullptr, nullptr, RDW_UPDATENOW);
  RECT box = CheckBoxRect(list, index);
  // The inside of the box, without its two-pixel sunken frame.
  POINT origin = {box.left + 2, box.top + 2};
  ClientToScreen(list, &origin);
  // The frame takes 2 pixels on each side, so a box of 13 leaves 9 by 9 to look at.
  int size = box.right - box.left - 4;
  if (size <= 0) return false;
  auto darkPixels = [&] {
    HDC screen = GetDC(nullptr);
    int dark = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        COLORREF c = GetPixel(screen, origin.x + x, origin.y + y);
        // Dark means that the three channels add up to less than 200 of 765. Points that cannot be
        // read, such as those off the screen, are not counted.
        if (c != CLR_INVALID && GetRValue(c) + GetGValue(c) + GetBValue(c) < 200) ++dark;
      }
    }
    ReleaseDC(nullptr, screen);
    return dark;
  };
  // The other program's drawing reaches the screen a little after it has
  // painted (after a scroll the old item may still show): look until two
  // looks a moment apart agree.
  int dark = darkPixels();
  // At most 20 further looks, 60 ms apart; if they never agree, the last one counts.
  for (int look = 0; look < 20; ++look) {
    Sleep(60);
    int again = darkPixels();
    if (again == dark) break;
    dark = again;
  }
  return dark >= 5;
}

std::string Utf8(const std::wstring& text) {
  // WideCharToMultiByte treats a length of 0 as an error, so empty text is answered here.
  if (text.empty()) return std::string();
  int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                              nullptr, nullptr);
  // The length is passed explicitly, so n counts no terminating NUL and the string has exactly the
  // size of the text.
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], n, nullptr,
                      nullptr);
  return out;
}

}  // namespace ocx::drive
