// Holders for the Win32 handles the adapters open, each with the function
// that closes it. Functions that report failure with INVALID_HANDLE_VALUE
// (CreateFile, FindFirstFile) go through NullIfInvalid first, so every
// holder here has null as "no handle".
#pragma once

#include <oleauto.h>
#include <windows.h>

#include <string>

#include "platform/unique_handle.h"

namespace ocx {

struct HkeyCloser {
  void operator()(HKEY key) const { RegCloseKey(key); }
};
struct HmoduleCloser {
  void operator()(HMODULE module) const { FreeLibrary(module); }
};
struct HdcDeleter {
  void operator()(HDC dc) const { DeleteDC(dc); }
};
template <class Gdi>
struct GdiDeleter {
  void operator()(Gdi object) const { DeleteObject(object); }
};
struct WindowDcReleaser {
  HWND window = nullptr;
  void operator()(HDC dc) const { ReleaseDC(window, dc); }
};
struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
struct FindCloser {
  void operator()(HANDLE find) const { FindClose(find); }
};
struct HglobalFreer {
  void operator()(HGLOBAL memory) const { GlobalFree(memory); }
};
struct BstrFreer {
  void operator()(BSTR text) const { SysFreeString(text); }
};

using UniqueHkey = UniqueAny<HKEY, HkeyCloser>;
using UniqueHmodule = UniqueAny<HMODULE, HmoduleCloser>;
using UniqueHdc = UniqueAny<HDC, HdcDeleter>;
using UniqueWindowDc = UniqueAny<HDC, WindowDcReleaser>;  // from GetDC
using UniqueGdiObject = UniqueAny<HGDIOBJ, GdiDeleter<HGDIOBJ>>;
using UniqueHbitmap = UniqueAny<HBITMAP, GdiDeleter<HBITMAP>>;
using UniqueHbrush = UniqueAny<HBRUSH, GdiDeleter<HBRUSH>>;
using UniqueHandle = UniqueAny<HANDLE, HandleCloser>;
using UniqueFind = UniqueAny<HANDLE, FindCloser>;
using UniqueHglobal = UniqueAny<HGLOBAL, HglobalFreer>;
using UniqueBstr = UniqueAny<BSTR, BstrFreer>;

// GetDC whose result releases itself (null window: the screen).
inline UniqueWindowDc GetDcHeld(HWND window) {
  return UniqueWindowDc(GetDC(window), {window});
}

// INVALID_HANDLE_VALUE cannot be a template argument; the holders take null.
inline HANDLE NullIfInvalid(HANDLE handle) {
  return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

}  // namespace ocx
