#include "platform/win32/library_search_win.h"

#include <windows.h>

namespace ocx {

void LimitLibrarySearchToSystemFolder() {
  // Looked up, as Windows 7 without its update lacks the call.
  using SetDirectories = BOOL(WINAPI*)(DWORD);
  auto setDefault = reinterpret_cast<SetDirectories>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
  if (setDefault == nullptr || !setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32)) {
    SetDllDirectoryW(L"");  // at least not the current folder
    return;
  }
  // Wine's own libraries delay-load this one past the setting above; held
  // from the system folder first, it is the one they find.
  LoadLibraryExW(L"msimg32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

}  // namespace ocx
