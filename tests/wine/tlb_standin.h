// Registering the stand-in server (tlbserver.dll) for a type library, so
// that every coclass of a library the machine has without its controls can
// be created and read like a control. Windows only.
//
//   fixture::ScopedStandIn standIn(fixture::SystemFile(L"mshtml.tlb"));
//   ASSERT_EQ(standIn.result(), S_OK);
//   for (const std::wstring& clsid : standIn.classes()) ...
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>
#include <vector>

#include "fixtures/fixture_ids.h"
#include "fixtures/register.h"

namespace fixture {

// A file in the system directory, e.g. one of the type libraries Wine ships.
inline std::wstring SystemFile(const wchar_t* name) {
  wchar_t directory[MAX_PATH] = {};
  GetSystemDirectoryW(directory, MAX_PATH);
  return std::wstring(directory) + L"\\" + name;
}

inline std::wstring StandInPath() {
  return FixturePath(kTlbServerModule);
}

// The stand-in reads the library path from this variable of the calling
// process in DllRegisterServer and DllUnregisterServer.
inline HRESULT CallStandIn(const std::wstring& tlbPath, const char* entry) {
  SetEnvironmentVariableW(L"OCXWRAP_STANDIN_TLB", tlbPath.c_str());
  HRESULT hr = CallFixtureEntry(StandInPath(), entry);
  SetEnvironmentVariableW(L"OCXWRAP_STANDIN_TLB", nullptr);
  return hr;
}

inline HRESULT RegisterStandIn(const std::wstring& tlbPath) {
  return CallStandIn(tlbPath, "DllRegisterServer");
}
inline HRESULT UnregisterStandIn(const std::wstring& tlbPath) {
  return CallStandIn(tlbPath, "DllUnregisterServer");
}

// The library id of a type library file, registry text; empty when it does
// not load.
inline std::wstring LibraryIdOf(const std::wstring& tlbPath) {
  ITypeLib* library = nullptr;
  if (FAILED(LoadTypeLibEx(tlbPath.c_str(), REGKIND_NONE, &library))) return std::wstring();
  std::wstring text;
  TLIBATTR* attr = nullptr;
  if (SUCCEEDED(library->GetLibAttr(&attr))) {
    wchar_t buffer[40] = {};
    StringFromGUID2(attr->guid, buffer, 40);
    text = buffer;
    library->ReleaseTLibAttr(attr);
  }
  library->Release();
  return text;
}

// A served class: its id (registry text) and coclass name.
struct StandInClass {
  std::wstring clsid;
  std::wstring name;
};

// The classes the stand-in serves for the library (coclasses whose class key
// was free), from its record; empty when it is not registered for it.
inline std::vector<StandInClass> StandInClasses(const std::wstring& tlbPath) {
  std::vector<StandInClass> classes;
  const std::wstring libid = LibraryIdOf(tlbPath);
  if (libid.empty()) return classes;
  HKEY key = nullptr;
  const std::wstring record = L"Software\\OcxwrapStandIn\\" + libid;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, record.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return classes;
  for (DWORD i = 0;; ++i) {
    wchar_t name[64];
    DWORD nameLength = 64;
    wchar_t value[512] = {};
    DWORD bytes = sizeof value - sizeof(wchar_t);
    DWORD type = 0;
    LONG status = RegEnumValueW(key, i, name, &nameLength, nullptr, &type,
                                reinterpret_cast<BYTE*>(value), &bytes);
    if (status == ERROR_NO_MORE_ITEMS) break;
    if (status == ERROR_SUCCESS && type == REG_SZ && name[0] == L'{')
      classes.push_back({std::wstring(name, nameLength), value});
  }
  RegCloseKey(key);
  return classes;
}

// The stand-in's count of live factories and objects, while COM has it
// loaded; -1 when it is not loaded.
inline long StandInLiveObjects() {
  HMODULE module = GetModuleHandleW(StandInPath().c_str());
  if (!module) return -1;
  using Count = LONG(__stdcall*)();
  auto count = reinterpret_cast<Count>(
      reinterpret_cast<void*>(GetProcAddress(module, kTlbServerLiveObjects)));
  return count ? count() : -1;
}

// DllCanUnloadNow of the loaded stand-in; E_FAIL when it is not loaded.
inline HRESULT StandInCanUnloadNow() {
  HMODULE module = GetModuleHandleW(StandInPath().c_str());
  if (!module) return E_FAIL;
  using CanUnload = HRESULT(__stdcall*)();
  auto canUnload = reinterpret_cast<CanUnload>(
      reinterpret_cast<void*>(GetProcAddress(module, "DllCanUnloadNow")));
  return canUnload ? canUnload() : E_FAIL;
}

// Registers the stand-in for one library for the lifetime of the holder.
class ScopedStandIn {
 public:
  explicit ScopedStandIn(const std::wstring& tlbPath)
      : tlbPath_(tlbPath), result_(RegisterStandIn(tlbPath)) {}
  ~ScopedStandIn() {
    if (SUCCEEDED(result_)) UnregisterStandIn(tlbPath_);
  }
  ScopedStandIn(const ScopedStandIn&) = delete;
  ScopedStandIn& operator=(const ScopedStandIn&) = delete;
  HRESULT result() const { return result_; }
  std::vector<StandInClass> classes() const { return StandInClasses(tlbPath_); }

 private:
  std::wstring tlbPath_;
  HRESULT result_;
};

}  // namespace fixture
