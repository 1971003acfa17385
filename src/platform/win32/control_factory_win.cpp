/*
 * Finds a control's names and type information in two ways: from a live object made through COM,
 * or from the registry and the type library registered for its class. The live object sits behind
 * a reference-counted wrapper and is asked directly. The registry way goes from the class key to
 * the library's id, takes the library's highest version and the first language that loads, and
 * looks the class up there. COM must be initialized on the calling thread before an object is
 * created.
 */
#include <windows.h>
#include <ocidl.h>
#include <oleidl.h>

#include "platform/win32/control_factory_win.h"

#include <string>
#include "platform/win32/text_win.h"
#include "platform/win32/type_info_win.h"
#include "platform/win32/win_handles.h"

namespace ocx {

namespace {

class Win32Control final : public ControlObject {
 public:
  explicit Win32Control(IOleObject* adopted) : object_(RefPtr<IOleObject>::Adopt(adopted)) {}
  void AddRef() override { ++refs_; }
  void Release() override {
    if (--refs_ == 0) delete this;
  }

  // The result code goes back unchanged, OLE_S_USEREG included, so success alone does not mean
  // there is a name: callers must look at `hasText`.
  HResult GetShortUserType(std::string* text, bool* hasText) override {
    text->clear();
    *hasText = false;
    UniqueTaskString raw;
    HRESULT hr = object_->GetUserType(USERCLASSTYPE_SHORT, raw.put());
    // OLE_S_USEREG succeeds but means "ask the registry": any text that came
    // with it is not the name.
    if (SUCCEEDED(hr) && hr != OLE_S_USEREG && raw) {
      *text = Narrow(raw.get());
      *hasText = true;
    }
    return hr;
  }

  HResult ProvideClassInfo(TypeInfoPtr* classInfo) override {
    RefPtr<IProvideClassInfo> provider = object_.query<IProvideClassInfo>();
    if (!provider) return E_NOINTERFACE;
    RefPtr<ITypeInfo> info;
    HRESULT hr = provider->GetClassInfoW(info.put());
    if (FAILED(hr)) return hr;
    *classInfo = WrapTypeInfo(info.Detach());
    return hr;
  }

 private:
  ~Win32Control() = default;
  RefPtr<IOleObject> object_;
  // Starts at zero: the holder's first AddRef makes it one, and the Release that brings it back to
  // zero deletes the object.
  long refs_ = 0;
};

// put() closes what `key` held before the new key is opened, so `from` must not be the handle
// `key` itself holds.
bool Open(HKEY from, const std::wstring& path, UniqueHkey* key) {
  return RegOpenKeyExW(from, path.c_str(), 0, KEY_READ, key->put()) == ERROR_SUCCESS;
}

// A string value (null name: the default value), up to its first NUL; false
// when it is missing or not a string.
bool ReadText(HKEY key, const wchar_t* name, std::wstring* text) {
  DWORD type = 0;
  DWORD bytes = 0;
  if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS) return false;
  if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
  // Registry strings need not end in a NUL, so there is room for one more character: 10 bytes
  // reported give 6 characters, 12 bytes. A value that has outgrown this by the second call makes
  // that call fail.
  std::wstring buffer(bytes / sizeof(wchar_t) + 1, L'\0');
  bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&buffer[0]), &bytes) !=
      ERROR_SUCCESS)
    return false;
  buffer.resize(bytes / sizeof(wchar_t));
  std::size_t end = buffer.find(L'\0');
  if (end != std::wstring::npos) buffer.resize(end);
  *text = buffer;
  return true;
}

std::wstring ClassKeyPath(const Guid& clsid) {
  return L"CLSID\\" + Widen(GuidToString(clsid));
}

// "major.minor" in hex digits, as type library versions are registered.
bool ParseVersion(const std::wstring& name, unsigned long* major, unsigned long* minor) {
  std::size_t dot = name.find(L'.');
  if (dot == 0 || dot == std::wstring::npos || dot + 1 == name.size()) return false;
  auto hex = [](const std::wstring& digits, unsigned long* value) {
    // Each part must fit the WORD that LoadRegTypeLib takes, hence four digits at most. "1.10"
    // gives minor 16 and "1.9" gives 9, so the first is the higher version.
    if (digits.size() > 4) return false;
    *value = 0;
    for (wchar_t c : digits) {
      int d = c >= L'0' && c <= L'9'   ? c - L'0'
              : c >= L'a' && c <= L'f' ? c - L'a' + 10
              : c >= L'A' && c <= L'F' ? c - L'A' + 10
                                       : -1;
      if (d < 0) return false;
      *value = *value * 16 + static_cast<unsigned long>(d);
    }
    return true;
  };
  return hex(name.substr(0, dot), major) && hex(name.substr(dot + 1), minor);
}

std::wstring SubkeyName(HKEY key, DWORD index, bool* more) {
  wchar_t name[256];
  DWORD length = 256;
  LONG status = RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
  *more = status == ERROR_SUCCESS || status == ERROR_MORE_DATA;
  // A name too long for the buffer comes back empty with `more` still true, so callers skip it and
  // go on; any other failure ends the enumeration.
  return status == ERROR_SUCCESS ? std::wstring(name, length) : std::wstring();
}

// A language subkey is a hex number; FLAGS and HELPDIR sit beside them.
bool ParseLcid(const std::wstring& name, LCID* lcid) {
  if (name.empty() || name.size() > 8) return false;
  wchar_t* end = nullptr;
  unsigned long value = wcstoul(name.c_str(), &end, 16);
  // FLAGS starts with the hex digit F, which wcstoul accepts; it is turned away because the rest
  // is left over. "409" is used up whole and gives 1033.
  if (*end != L'\0') return false;
  *lcid = static_cast<LCID>(value);
  return true;
}

HRESULT LoadRegisteredLibrary(const GUID& libid, ITypeLib** library) {
  UniqueHkey versions;
  if (!Open(HKEY_CLASSES_ROOT, L"TypeLib\\" + Widen(GuidToString(FromWinGuid(libid))), &versions))
    return TYPE_E_LIBNOTREGISTERED;
  bool found = false;
  unsigned long bestMajor = 0, bestMinor = 0;
  std::wstring best;
  bool more = true;
  for (DWORD i = 0; more; ++i) {
    std::wstring name = SubkeyName(versions.get(), i, &more);
    unsigned long major = 0, minor = 0;
    if (!more || !ParseVersion(name, &major, &minor)) continue;
    // `found` lets even version 0.0 be chosen. The name is kept as registered because the key is
    // opened by it: "01.0" and "1.0" parse alike but are different keys.
    if (!found || major > bestMajor || (major == bestMajor && minor > bestMinor)) {
      found = true;
      bestMajor = major;
      bestMinor = minor;
      best = name;
    }
  }
  UniqueHkey version;
  if (!found || !Open(versions.get(), best, &version)) return TYPE_E_LIBNOTREGISTERED;
  HRESULT first = TYPE_E_LIBNOTREGISTERED;
  bool tried = false;
  more = true;
  for (DWORD i = 0; more; ++i) {
    std::wstring name = SubkeyName(version.get(), i, &more);
    LCID lcid = 0;
    if (!more || !ParseLcid(name, &lcid)) continue;
    HRESULT hr = LoadRegTypeLib(libid, static_cast<WORD>(bestMajor), static_cast<WORD>(bestMinor),
                                lcid, library);
    if (SUCCEEDED(hr) && *library) return S_OK;
    // When no language loads, the caller gets the first failure, not the last. A success without a
    // library counts as a failure too.
    if (!tried) first = FAILED(hr) ? hr : TYPE_E_CANTLOADLIBRARY;
    tried = true;
  }
  return first;
}

}  // namespace

RefPtr<ControlObject> WrapControl(IOleObject* adopted) {
  return RefPtr<ControlObject>::Share(new Win32Control(adopted));
}

HResult ClsidFromText(const std::string& text, Guid* clsid) {
  CLSID raw;
  HRESULT hr = CLSIDFromString(Widen(text).c_str(), &raw);
  if (SUCCEEDED(hr)) *clsid = FromWinGuid(raw);
  return hr;
}

HResult Win32Controls::ClsidFromString(const std::string& text, Guid* clsid) {
  return ClsidFromText(text, clsid);
}

HResult Win32Controls::CreateControl(const Guid& clsid, RefPtr<ControlObject>* control) {
  const CLSID raw = ToWinGuid(clsid);
  RefPtr<IOleObject> object;
  // Context 7: in-process server, in-process handler or local server.
  HRESULT hr = CoCreateInstance(raw, nullptr,
                                CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER,
                                IID_IOleObject, object.put_void());
  if (FAILED(hr)) return hr;
  if (!object) return E_NOINTERFACE;
  *control = RefPtr<ControlObject>::Share(new Win32Control(object.Detach()));
  return hr;
}

HResult Win32Controls::RegisteredClassInfo(const Guid& clsid, TypeInfoPtr* classInfo) {
  UniqueHkey classKey;
  if (!Open(HKEY_CLASSES_ROOT, ClassKeyPath(clsid), &classKey)) return REGDB_E_CLASSNOTREG;
  UniqueHkey typeLibKey;
  std::wstring libText;
  CLSID libid;
  if (!Open(classKey.get(), L"TypeLib", &typeLibKey) ||
      !ReadText(typeLibKey.get(), nullptr, &libText) ||
      FAILED(CLSIDFromString(libText.c_str(), &libid)))
    return REGDB_E_KEYMISSING;
  RefPtr<ITypeLib> library;
  HRESULT hr = LoadRegisteredLibrary(libid, library.put());
  if (FAILED(hr)) return hr;
  RefPtr<ITypeInfo> info;
  // The class's description in the library carries the class's own id, so the CLSID finds it
  // directly.
  hr = library->GetTypeInfoOfGuid(ToWinGuid(clsid), info.put());
  if (FAILED(hr)) return hr;
  if (!info) return TYPE_E_ELEMENTNOTFOUND;
  *classInfo = WrapTypeInfo(info.Detach());
  return S_OK;
}

HResult Win32Controls::RegisteredUserType(const Guid& clsid, std::string* text) {
  text->clear();
  UniqueHkey classKey;
  // Opened first to tell an unregistered class from a registered one without a name, which ends in
  // REGDB_E_INVALIDVALUE. The key's default value serves when OLE gives no short name.
  if (!Open(HKEY_CLASSES_ROOT, ClassKeyPath(clsid), &classKey)) return REGDB_E_CLASSNOTREG;
  UniqueTaskString raw;
  HRESULT hr = OleRegGetUserType(ToWinGuid(clsid), USERCLASSTYPE_SHORT, raw.put());
  std::wstring name;
  if (SUCCEEDED(hr) && raw) name = raw.get();
  if (name.empty() && !ReadText(classKey.get(), nullptr, &name)) name.clear();
  if (name.empty()) return REGDB_E_INVALIDVALUE;
  *text = Narrow(name);
  return S_OK;
}

// Only the presence of the subkey counts; no value in it is read.
bool Win32Controls::RegisteredAsControl(const Guid& clsid) {
  UniqueHkey control;
  return Open(HKEY_CLASSES_ROOT, ClassKeyPath(clsid) + L"\\Control", &control);
}

}  // namespace ocx
