#include "platform/win32/host_window_win.h"

#include "platform/win32/text_win.h"

namespace ocx {

bool Win32HostWindow::Find(const std::string& windowClass) {
  window_ = FindWindowW(Widen(windowClass).c_str(), nullptr);
  return window_ != nullptr;
}

void Win32HostWindow::FlashAndClose() {
  if (window_ == nullptr || !IsWindow(window_)) return;
  FlashWindow(window_, TRUE);
  // Sent, not posted: we go on only once the host has handled it.
  SendMessageW(window_, WM_CLOSE, 0, 0);
}

}  // namespace ocx
