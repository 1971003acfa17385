// Holders for the Win32 handles and COM memory the adapters take, each with
// the function that gives it back, and the interface ids RefPtr::query uses.
// Functions that report failure with INVALID_HANDLE_VALUE (CreateFile,
// FindFirstFile) go through NullIfInvalid first, so every holder here has
// null as "no handle".
#pragma once

#include <windows.h>
#include <objbase.h>
#include <oleauto.h>

#include <string>

#include "platform/unique_handle.h"

namespace ocx {

// A closer that hands the value to one function of the platform.
template <auto kClose>
struct CloseWith {
  template <class Handle>
  void operator()(Handle handle) const {
    kClose(handle);
  }
};
struct WindowDcReleaser {
  HWND window = nullptr;
  void operator()(HDC dc) const { ReleaseDC(window, dc); }
};
struct BstrArrayFreer {
  unsigned count = 0;
  void operator()(BSTR* texts) const {
    for (unsigned i = 0; i < count; ++i) SysFreeString(texts[i]);
  }
};

using UniqueHkey = UniqueAny<HKEY, CloseWith<&RegCloseKey>>;
using UniqueHdc = UniqueAny<HDC, CloseWith<&DeleteDC>>;
using UniqueWindowDc = UniqueAny<HDC, WindowDcReleaser>;  // from GetDC
using UniqueHbitmap = UniqueAny<HBITMAP, CloseWith<&DeleteObject>>;
using UniqueHbrush = UniqueAny<HBRUSH, CloseWith<&DeleteObject>>;
using UniqueHandle = UniqueAny<HANDLE, CloseWith<&CloseHandle>>;
using UniqueFind = UniqueAny<HANDLE, CloseWith<&FindClose>>;
// A library this process loaded itself (LoadLibrary), not through the module port.
using UniqueLibrary = UniqueAny<HMODULE, CloseWith<&FreeLibrary>>;
using UniqueBstr = UniqueAny<BSTR, CloseWith<&SysFreeString>>;
// The strings of an array a callee filled (ITypeInfo::GetNames), all freed.
using UniqueBstrArray = UniqueAny<BSTR*, BstrArrayFreer>;
// A string the callee allocated with the task allocator (GetUserType).
using UniqueTaskString = UniqueAny<LPOLESTR, CloseWith<&CoTaskMemFree>>;
// Clears the VARIANT it points to (one the caller declared and initialised)
// on every way out, giving back any string or object it came to hold.
using UniqueVariant = UniqueAny<VARIANT*, CloseWith<&VariantClear>>;

// How RefPtr::query finds an interface's id: the one its declaration carries.
template <class Interface>
struct InterfaceIdOf {
  static const IID& Get() { return __uuidof(Interface); }
};

// GetDC whose result releases itself (null window: the screen).
inline UniqueWindowDc GetDcHeld(HWND window) {
  return UniqueWindowDc(GetDC(window), {window});
}

// INVALID_HANDLE_VALUE cannot be a template argument; the holders take null.
inline HANDLE NullIfInvalid(HANDLE handle) {
  return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

}  // namespace ocx
