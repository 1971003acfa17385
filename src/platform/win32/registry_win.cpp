#include "platform/win32/registry_win.h"

#include <cstdint>
#include <vector>

#include "platform/win32/text_win.h"
#include "platform/win32/win_handles.h"

namespace ocx {

namespace {

HKEY HandleOf(RegistryKey key) {
  return reinterpret_cast<HKEY>(key);
}

HKEY RootHandle(RegistryRoot root) {
  return root == RegistryRoot::ClassesRoot ? HKEY_CLASSES_ROOT : HKEY_CURRENT_USER;
}

// A string value's characters, without the terminating NUL the registry
// usually (not always) stores. `found` is false when the value is missing.
LONG ReadString(HKEY key, const wchar_t* name, std::wstring& buffer, std::wstring* text,
                bool* found) {
  *found = false;
  for (;;) {
    DWORD type = 0;
    DWORD bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    LONG status =
        RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&buffer[0]), &bytes);
    if (status == ERROR_MORE_DATA) {
      buffer.resize(bytes / sizeof(wchar_t) + 2);
      continue;
    }
    if (status == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
    if (status != ERROR_SUCCESS) return status;
    if (type != REG_SZ && type != REG_EXPAND_SZ) return ERROR_INVALID_DATA;
    std::size_t length = bytes / sizeof(wchar_t);
    if (length > 0 && buffer[length - 1] == L'\0') --length;
    text->assign(buffer.data(), length);
    *found = true;
    return ERROR_SUCCESS;
  }
}

// The start of what the native key query answers for its basic class: the
// name follows, NameLength bytes of UTF-16 without a NUL.
struct KeyBasicInformation {
  LARGE_INTEGER lastWriteTime;
  ULONG titleIndex;
  ULONG nameLength;
  WCHAR name[1];
};

constexpr ULONG kKeyBasicInformation = 0;
constexpr LONG kStatusBufferOverflow = static_cast<LONG>(0x80000005);
constexpr LONG kStatusBufferTooSmall = static_cast<LONG>(0xC0000023);

using QueryKeyFunction = LONG(WINAPI*)(HANDLE key, ULONG infoClass, void* buffer, ULONG length,
                                       ULONG* resultLength);

// The documented API tells a key's stored name only by listing its parent;
// the native query tells it from the key itself. Null where there is none.
QueryKeyFunction NativeQueryKey() {
  static const QueryKeyFunction query = [] {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll ? reinterpret_cast<QueryKeyFunction>(
                       reinterpret_cast<void*>(GetProcAddress(ntdll, "NtQueryKey")))
                 : nullptr;
  }();
  return query;
}

}  // namespace

RegistryKey Win32Registry::OpenKey(RegistryRoot root, RegistryKey parent, const std::string& path) {
  HKEY from = parent != 0 ? HandleOf(parent) : RootHandle(root);
  HKEY key = nullptr;
  if (RegOpenKeyExW(from, Widen(path).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
  return reinterpret_cast<RegistryKey>(key);
}

void Win32Registry::CloseKey(RegistryKey key) {
  if (key != 0) RegCloseKey(HandleOf(key));
}

bool Win32Registry::EnumKey(RegistryKey key, std::uint32_t index, std::string* name) {
  for (;;) {
    DWORD length = static_cast<DWORD>(nameBuffer_.size());
    LONG status = RegEnumKeyExW(HandleOf(key), index, &nameBuffer_[0], &length, nullptr, nullptr,
                                nullptr, nullptr);
    if (status == ERROR_MORE_DATA) {
      // Subkey names have a limit of their own, but ask rather than assume.
      DWORD longest = 0;
      if (RegQueryInfoKeyW(HandleOf(key), nullptr, nullptr, nullptr, nullptr, &longest, nullptr,
                           nullptr, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS ||
          longest + 1 <= nameBuffer_.size())
        longest = static_cast<DWORD>(nameBuffer_.size() * 2);
      nameBuffer_.resize(longest + 1);
      continue;
    }
    if (status != ERROR_SUCCESS) return false;
    *name = Narrow(nameBuffer_.data(), static_cast<int>(length));
    return true;
  }
}

bool Win32Registry::StoredName(RegistryKey key, std::string* name) {
  QueryKeyFunction query = NativeQueryKey();
  if (!query || key == 0) return false;
  // Eight-byte units keep the answer's time stamp aligned.
  std::vector<std::uint64_t> buffer(64);
  for (;;) {
    const ULONG bytes = static_cast<ULONG>(buffer.size() * sizeof(std::uint64_t));
    ULONG needed = 0;
    const LONG status = query(HandleOf(key), kKeyBasicInformation, buffer.data(), bytes, &needed);
    if ((status == kStatusBufferOverflow || status == kStatusBufferTooSmall) && needed > bytes) {
      buffer.resize(needed / sizeof(std::uint64_t) + 1);
      continue;
    }
    if (status < 0) return false;
    const auto* info = reinterpret_cast<const KeyBasicInformation*>(buffer.data());
    *name = Narrow(info->name, static_cast<int>(info->nameLength / sizeof(wchar_t)));
    return true;
  }
}

bool Win32Registry::QueryDefaultValue(RegistryKey key, const std::string& subkey,
                                      std::string* value) {
  // As RegQueryValue: the named subkey's default value, empty when unset.
  UniqueHkey opened;
  HKEY from = HandleOf(key);
  if (!subkey.empty()) {
    if (RegOpenKeyExW(from, Widen(subkey).c_str(), 0, KEY_QUERY_VALUE, opened.put()) !=
        ERROR_SUCCESS)
      return false;
    from = opened.get();
  }
  std::wstring text;
  bool found = false;
  if (ReadString(from, nullptr, valueBuffer_, &text, &found) != ERROR_SUCCESS) return false;
  // Some writers count a trailing NUL (or several) into the size; the value
  // ends at the first one, as for named values.
  *value = found ? Narrow(text.substr(0, text.find(L'\0'))) : std::string();
  return true;
}

bool Win32Registry::QueryValue(RegistryKey key, const std::string& name, std::size_t maxBytes,
                               std::string* value) {
  std::wstring text;
  bool found = false;
  if (ReadString(HandleOf(key), Widen(name).c_str(), valueBuffer_, &text, &found) !=
          ERROR_SUCCESS ||
      !found)
    return false;
  std::string narrow = Narrow(text);
  if (narrow.size() + 1 > maxBytes) return false;
  *value = narrow.substr(0, narrow.find('\0'));
  return true;
}

bool Win32Registry::RedirectClassesToUser() {
  UniqueHkey classes;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Classes", 0, nullptr, 0, KEY_ALL_ACCESS,
                      nullptr, classes.put(), nullptr) != ERROR_SUCCESS)
    return false;
  // The override keeps its own duplicate of the handle.
  if (RegOverridePredefKey(HKEY_CLASSES_ROOT, classes.get()) != ERROR_SUCCESS) return false;
  // Since Vista RegisterTypeLib writes the machine's keys directly unless
  // asked to follow the override; older systems and some others lack the
  // call. The library stays loaded: the setting lives in it.
  using EnablePerUser = void(WINAPI*)();
  if (HMODULE oleaut = LoadLibraryW(L"oleaut32.dll")) {
    auto enable = reinterpret_cast<EnablePerUser>(
        reinterpret_cast<void*>(GetProcAddress(oleaut, "OaEnablePerUserTLibRegistration")));
    if (enable) enable();
  }
  return true;
}

void Win32Registry::RestoreClassesRoot() {
  RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
}

}  // namespace ocx
