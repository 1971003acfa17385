#include "platform/win32/system_win.h"

#include <ole2.h>
#include <windows.h>

#include <vector>

#include "platform/win32/text_win.h"

namespace ocx {

bool Win32System::InitializeOle() {
  return SUCCEEDED(OleInitialize(nullptr));
}

void Win32System::UninitializeOle() {
  OleUninitialize();
}

std::string Win32System::ExecutablePath() {
  // Room for the longest path Windows can give, so a deep install folder
  // is never cut short (the memory file's path is built from it).
  std::vector<wchar_t> buffer(32768, L'\0');
  DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  if (length == 0 || length >= buffer.size()) return std::string();
  return Narrow(buffer.data(), static_cast<int>(length));
}

}  // namespace ocx
