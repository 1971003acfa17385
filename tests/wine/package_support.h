// A scratch folder in the prefix and the host's registry entry, for the Wine
// tests of package files, the memory and installing.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/win32/text_win.h"

namespace ocx::wine_support {

// A fresh folder under the temporary directory, removed with its files.
class ScratchFolder {
 public:
  explicit ScratchFolder(const wchar_t* name) {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    path_ = std::wstring(temp) + name + L"-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    Clear();
    CreateDirectoryW(path_.c_str(), nullptr);
  }
  ~ScratchFolder() {
    Clear();
    RemoveDirectoryW(path_.c_str());
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::wstring& Wide() const { return path_; }
  std::string Gbk() const { return Narrow(path_); }
  // Names of the files in it, in the order the file system lists them.
  std::vector<std::wstring> Names() const {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((path_ + L"*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
      if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(data.cFileName);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return names;
  }

 private:
  void Clear() const {
    for (const std::wstring& name : Names()) DeleteFileW((path_ + name).c_str());
  }
  std::wstring path_;
};

inline bool WriteFileBytes(const std::wstring& path, const std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
            written == bytes.size();
  CloseHandle(file);
  return ok;
}

inline std::string ReadFileBytes(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "<missing>";
  std::string bytes;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
    bytes.append(buffer, read);
  CloseHandle(file);
  return bytes;
}

// The host's registry entry naming `directory`, removed afterwards.
class ScopedHostEntry {
 public:
  explicit ScopedHostEntry(const std::wstring& directory) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                        nullptr) == ERROR_SUCCESS) {
      RegSetValueExW(key, L"Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(directory.c_str()),
                     static_cast<DWORD>((directory.size() + 1) * sizeof(wchar_t)));
      RegCloseKey(key);
    }
  }
  ~ScopedHostEntry() { RegDeleteKeyW(HKEY_CURRENT_USER, kKey); }
  ScopedHostEntry(const ScopedHostEntry&) = delete;
  ScopedHostEntry& operator=(const ScopedHostEntry&) = delete;

 private:
  static constexpr const wchar_t* kKey = L"Software\\Harlun\\Tolvan\\Install";
};

}  // namespace ocx::wine_support
