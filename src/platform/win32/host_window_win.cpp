#include "platform/win32/host_window_win.h"

#include "platform/win32/text_win.h"

namespace ocx {

namespace {
// How long a host that does not close is waited for.
constexpr DWORD kCloseWaitMs = 5000;
}  // namespace

bool Win32HostWindow::Find(const std::string& windowClass) {
  window_ = FindWindowW(Widen(windowClass).c_str(), nullptr);
  return window_ != nullptr;
}

bool Win32HostWindow::FlashAndClose() {
  if (window_ == nullptr || !IsWindow(window_)) return true;
  FlashWindow(window_, TRUE);
  HCURSOR previous = SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT)));
  DWORD start = GetTickCount();
  // Sent with a bound: a hung host must not hang us. It may still be asking
  // its user to save when the call returns, so then wait for the window to
  // go away, again only for a while.
  DWORD_PTR answer = 0;
  SendMessageTimeoutW(window_, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG | SMTO_NORMAL, kCloseWaitMs,
                      &answer);
  while (IsWindow(window_) && GetTickCount() - start < kCloseWaitMs) Sleep(50);
  SetCursor(previous);
  return !IsWindow(window_);
}

}  // namespace ocx
