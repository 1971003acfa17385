// The DPI the program draws at. Callers of the ports give sizes in pixels at
// 96 DPI; the adapters scale them here, so that the program is as crisp and
// in proportion at 150% or 200% as at 100%.
#pragma once

#include <windows.h>

#include "platform/win32/win_handles.h"

namespace ocx {

// The system's DPI, which is that of the main screen (Windows 7 and later).
inline int SystemDpi() {
  UniqueWindowDc screen = GetDcHeld(nullptr);
  int dpi = screen ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 96;
  return dpi > 0 ? dpi : 96;
}

// The DPI of the screen `window` is on. Windows 10 1607 and later know it per
// window; before them (and for no window) it is the system's. The function is
// looked up, not imported, so that the program still starts on Windows 7.
inline int WindowDpi(HWND window) {
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  static const GetDpiForWindowFn getDpiForWindow = [] {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return user32 != nullptr ? reinterpret_cast<GetDpiForWindowFn>(reinterpret_cast<void*>(
                                   GetProcAddress(user32, "GetDpiForWindow")))
                             : nullptr;
  }();
  if (window != nullptr && getDpiForWindow != nullptr) {
    UINT dpi = getDpiForWindow(window);
    if (dpi > 0) return static_cast<int>(dpi);
  }
  return SystemDpi();
}

// `pixels` at 96 DPI, at `dpi`, rounded to the nearest pixel.
inline int ScaleToDpi(int pixels, int dpi) {
  return MulDiv(pixels, dpi, 96);
}

}  // namespace ocx
