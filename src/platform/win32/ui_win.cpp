#include "platform/win32/ui_win.h"

#include <commctrl.h>
#include <cderr.h>
#include <commdlg.h>

#include <vector>

#include "platform/win32/dpi_win.h"
#include "platform/win32/text_win.h"

namespace ocx {

namespace {

constexpr UINT_PTR kListSubclassId = 0x6F63;  // any id unique to this file

UiEvent CheckListEvent(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
      return UiEvent::LButtonDown;
    case WM_LBUTTONDBLCLK:
      return UiEvent::LButtonDblClk;
    default:
      return UiEvent::KeyDown;
  }
}

// Lists that the dialog treats as check lists: the box is toggled by a
// click on it, a double click on the item and the space bar, and the dialog
// hears of every press, double click and key after the list's own handling.
LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                          DWORD_PTR refData) {
  auto* window = reinterpret_cast<Win32DialogWindow*>(refData);
  switch (message) {
    case WM_CHAR: {
      // The list's own search looks at the first character of the drawn
      // text only; a dialog that searches itself gets the characters.
      int id = GetDlgCtrlID(list);
      Dialog& dialog = window->Owner();
      if (wParam <= L' ' || !dialog.HasWindow() || !dialog.Handles(id, UiEvent::CharTyped)) break;
      const wchar_t typed[2] = {static_cast<wchar_t>(wParam), L'\0'};
      dialog.HandleEvent(id, UiEvent::CharTyped,
                         UiInput{Narrow(typed), static_cast<unsigned>(GetMessageTime())});
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_KEYDOWN: {
      int id = GetDlgCtrlID(list);
      Dialog& dialog = window->Owner();
      if (!dialog.HasWindow() || !dialog.IsCheckList(id)) break;
      // The item under the pointer, taken before the list scrolls or moves
      // its selection.
      int item = -1;
      bool onBox = false;
      if (message != WM_KEYDOWN) {
        LRESULT hit = SendMessageW(list, LB_ITEMFROMPOINT, 0, lParam);
        if (HIWORD(hit) == 0) item = LOWORD(hit);
        onBox = static_cast<short>(LOWORD(lParam)) < window->CheckBoxWidth(list);
      }
      LRESULT result = DefSubclassProc(list, message, wParam, lParam);
      if (message == WM_LBUTTONDOWN && onBox && item >= 0) window->ToggleChecked(id, item);
      if (message == WM_LBUTTONDBLCLK && item >= 0) window->ToggleChecked(id, item);
      if (message == WM_KEYDOWN && wParam == VK_SPACE) {
        int selected = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
        if (selected >= 0) window->ToggleChecked(id, selected);
      }
      if (dialog.HasWindow()) dialog.HandleEvent(id, CheckListEvent(message));
      return result;
    }
    case WM_NCDESTROY:
      RemoveWindowSubclass(list, ListProc, kListSubclassId);
      break;
    default:
      break;
  }
  return DefSubclassProc(list, message, wParam, lParam);
}

bool CtrlDown() {
  return (GetKeyState(VK_CONTROL) & 0x8000) != 0;
}

// Edits whose dialog listens for Ctrl+Enter: the dialog's own Enter handling
// must let the key through to the edit, and the line feed it types becomes
// the event instead of a line break.
LRESULT CALLBACK EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                          DWORD_PTR refData) {
  auto* window = reinterpret_cast<Win32DialogWindow*>(refData);
  Dialog& dialog = window->Owner();
  const int id = GetDlgCtrlID(edit);
  const bool listens = dialog.HasWindow() && dialog.Handles(id, UiEvent::CtrlEnter);
  switch (message) {
    case WM_GETDLGCODE: {
      LRESULT code = DefSubclassProc(edit, message, wParam, lParam);
      auto* msg = reinterpret_cast<const MSG*>(lParam);
      if (listens && msg != nullptr && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN &&
          CtrlDown())
        code |= DLGC_WANTMESSAGE;
      return code;
    }
    case WM_KEYDOWN:
      if (listens && wParam == VK_RETURN && CtrlDown()) return 0;
      break;
    case WM_CHAR:
      // Ctrl+Enter types a line feed, plain Enter a carriage return; the
      // scan code tells it from Ctrl+J, which types a line feed as well.
      if (listens && wParam == L'\n' &&
          ((lParam >> 16) & 0xFF) == static_cast<LPARAM>(MapVirtualKeyW(VK_RETURN, 0))) {
        dialog.HandleEvent(id, UiEvent::CtrlEnter);
        return 0;
      }
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(edit, EditProc, kListSubclassId);
      break;
    default:
      break;
  }
  return DefSubclassProc(edit, message, wParam, lParam);
}

BOOL CALLBACK SubclassList(HWND child, LPARAM window) {
  wchar_t cls[32] = {};
  GetClassNameW(child, cls, 32);
  if (GetParent(child) == nullptr) return TRUE;
  if (lstrcmpiW(cls, L"ListBox") == 0)
    SetWindowSubclass(child, ListProc, kListSubclassId, static_cast<DWORD_PTR>(window));
  // An edit takes no more than 32767 characters from the keyboard unless
  // told otherwise: a long description shown whole must stay editable.
  if (lstrcmpiW(cls, L"Edit") == 0) {
    SendMessageW(child, EM_SETLIMITTEXT, 0, 0);
    SetWindowSubclass(child, EditProc, kListSubclassId, static_cast<DWORD_PTR>(window));
  }
  return TRUE;
}

// The command notifications the dialogs listen to, by the sender's class.
bool CommandEvent(HWND control, int code, UiEvent* event) {
  wchar_t cls[32] = {};
  if (control != nullptr) GetClassNameW(control, cls, 32);
  if (lstrcmpiW(cls, L"Button") == 0 || control == nullptr) {
    *event = UiEvent::Clicked;
    return code == BN_CLICKED;
  }
  if (lstrcmpiW(cls, L"ListBox") == 0) {
    *event = code == LBN_DBLCLK ? UiEvent::DoubleClick : UiEvent::SelChange;
    return code == LBN_SELCHANGE || code == LBN_DBLCLK;
  }
  if (lstrcmpiW(cls, L"ComboBox") == 0) {
    *event = UiEvent::SelChange;
    return code == CBN_SELCHANGE;
  }
  if (lstrcmpiW(cls, L"Edit") == 0) {
    *event = UiEvent::TextChange;
    return code == EN_CHANGE;
  }
  return false;
}

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

// Owner-drawn list items are as high as the dialog font's text, and never
// lower than a check box; both grow with the DPI.
void MeasureListItem(HWND dialog, MEASUREITEMSTRUCT* measure) {
  UniqueWindowDc dc = GetDcHeld(dialog);
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
  HGDIOBJ old = font != nullptr ? SelectObject(dc.get(), font) : nullptr;
  TEXTMETRICW metrics = {};
  GetTextMetricsW(dc.get(), &metrics);
  if (old != nullptr) SelectObject(dc.get(), old);
  dc.reset();
  int dpi = WindowDpi(dialog);
  int box = ScaleToDpi(13, dpi);
  int height = metrics.tmHeight > box ? metrics.tmHeight : box;
  measure->itemHeight = static_cast<UINT>(height + ScaleToDpi(3, dpi));
}

}  // namespace

// The dialog procedure and the bookkeeping of open dialogs.
class Win32DialogHost {
 public:
  static INT_PTR CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) return InitDialog(hwnd, lParam);
    if (message == WM_MEASUREITEM) {
      auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      if (measure->CtlType != ODT_LISTBOX) return FALSE;
      MeasureListItem(hwnd, measure);
      return TRUE;
    }
    auto* window = reinterpret_cast<Win32DialogWindow*>(GetWindowLongPtrW(hwnd, DWLP_USER));
    if (window == nullptr || !window->Owner().HasWindow()) return FALSE;
    Dialog& dialog = window->Owner();
    switch (message) {
      case WM_COMMAND: {
        int id = LOWORD(wParam);
        UiEvent event;
        if (!CommandEvent(reinterpret_cast<HWND>(lParam), HIWORD(wParam), &event)) return FALSE;
        dialog.HandleEvent(id, event);
        return TRUE;
      }
      case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->code != TVN_SELCHANGEDW) return FALSE;
        dialog.HandleEvent(static_cast<int>(header->idFrom), UiEvent::TreeSelChanged);
        SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, 0);
        return TRUE;
      }
      case WM_DRAWITEM: {
        auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        if (item->CtlType != ODT_LISTBOX) return FALSE;
        window->DrawCheckListItem(*item);
        return TRUE;
      }
      case WM_DPICHANGED:
        window->DpiChanged(HIWORD(wParam));
        return FALSE;  // the default handling moves and rescales the dialog
      case WM_SETCURSOR:
        if (!window->Ui().Waiting()) return FALSE;
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, TRUE);
        return TRUE;
      case WM_DESTROY: {
        dialog.HandleDestroy();
        SetWindowLongPtrW(hwnd, DWLP_USER, 0);
        std::vector<HWND>& open = window->Ui().openDialogs_;
        for (auto it = open.begin(); it != open.end(); ++it) {
          if (*it == hwnd) {
            open.erase(it);
            break;
          }
        }
        return FALSE;
      }
      default:
        return FALSE;
    }
  }

 private:
  static INT_PTR InitDialog(HWND hwnd, LPARAM lParam) {
    auto* window = reinterpret_cast<Win32DialogWindow*>(lParam);
    SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
    window->Attach(hwnd, WindowDpi(hwnd));
    window->Ui().openDialogs_.push_back(hwnd);
    window->Owner().AttachWindow(window);
    EnumChildWindows(hwnd, SubclassList, lParam);
    bool setDefaultFocus = window->Owner().HandleInitDialog();
    // A program that placed the focus itself keeps it; otherwise Windows
    // gives it to the first tab stop.
    HWND focus = GetFocus();
    if (focus != nullptr && IsChild(hwnd, focus)) return FALSE;
    return setDefaultFocus ? TRUE : FALSE;
  }
};

int Win32Ui::RunModal(Dialog& dialog) {
  Win32DialogWindow window(*this, dialog);
  INT_PTR result = DialogBoxParamW(instance_, MAKEINTRESOURCEW(dialog.TemplateId()), TopDialog(),
                                   Win32DialogHost::Proc, reinterpret_cast<LPARAM>(&window));
  // A dialog whose window could not be created was never attached.
  if (dialog.HasWindow()) dialog.AttachWindow(nullptr);
  return static_cast<int>(result);
}

Answer Win32Ui::ShowMessage(const MessageRequest& request) {
  UINT type = MB_OK;
  switch (request.buttons) {
    case MessageButtons::Ok:
      type = MB_OK;
      break;
    case MessageButtons::YesNo:
      type = MB_YESNO;
      break;
    case MessageButtons::YesNoCancel:
      type = MB_YESNOCANCEL;
      break;
  }
  switch (request.icon) {
    case MessageIcon::Exclamation:
      type |= MB_ICONEXCLAMATION;
      break;
    case MessageIcon::Question:
      type |= MB_ICONQUESTION;
      break;
    case MessageIcon::Information:
      type |= MB_ICONINFORMATION;
      break;
    case MessageIcon::Error:
      type |= MB_ICONERROR;
      break;
  }
  type |= request.defaultButton == 2 ? MB_DEFBUTTON2 : MB_DEFBUTTON1;
  std::wstring text = Widen(request.text);
  std::wstring title = Widen(request.title);
  switch (MessageBoxW(TopDialog(), text.c_str(), title.c_str(), type)) {
    case IDYES:
      return Answer::Yes;
    case IDNO:
      return Answer::No;
    case IDCANCEL:
      return Answer::Cancel;
    default:
      return Answer::Ok;
  }
}

bool Win32Ui::ChooseFile(const FileDialogRequest& request, std::string* path) {
  // The '|' separators become NULs only after widening: in GBK a '|' byte
  // can be the second byte of a double-byte character.
  std::wstring filter = Widen(request.filter);
  for (wchar_t& c : filter) {
    if (c == L'|') c = L'\0';
  }
  std::wstring title = Widen(request.title);
  std::wstring extension = Widen(request.defaultExtension);
  std::wstring initial = Widen(request.initialName);
  std::wstring initialFolder = Widen(request.initialFolder);
  std::vector<wchar_t> buffer(32768, L'\0');
  initial.copy(buffer.data(), buffer.size() - 1);

  OPENFILENAMEW ofn = {};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = TopDialog();
  ofn.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = static_cast<DWORD>(buffer.size());
  ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
  ofn.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
  ofn.lpstrInitialDir = initialFolder.empty() ? nullptr : initialFolder.c_str();
  ofn.Flags = request.flags | OFN_EXPLORER;

  auto run = [&] { return request.save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn); };
  BOOL chosen = run();
  if (!chosen && CommDlgExtendedError() == FNERR_INVALIDFILENAME && buffer[0] != L'\0') {
    // A proposed name the dialog refuses must not keep the dialog from
    // opening at all: offer it without one.
    buffer[0] = L'\0';
    chosen = run();
  }
  if (!chosen) return false;
  *path = Narrow(buffer.data());
  return true;
}

void Win32Ui::SetWaitCursor(bool wait) {
  if (wait) {
    ++waitCount_;
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    return;
  }
  if (waitCount_ > 0 && --waitCount_ == 0) {
    // Let the window under the pointer choose its cursor again.
    POINT point;
    GetCursorPos(&point);
    SetCursorPos(point.x, point.y);
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
  }
}

}  // namespace ocx
