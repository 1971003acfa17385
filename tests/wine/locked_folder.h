// Folders the Wine tests cannot write: a scratch folder made immutable with
// the host's chattr (no Windows right Wine maps keeps root out of a folder),
// and the user's application-data folder of the program, cleared around a
// test.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shlobj.h>

#include <string>
#include <vector>

#include "wine/package_support.h"

namespace ocx::wine_support {

// A scratch folder holding copies of `files`, in which nothing can be
// created, deleted or renamed while the object lives. Ready() is false
// where that cannot be had (no chattr, not root); the test then skips.
class ImmutableFolder {
 public:
  ImmutableFolder(const wchar_t* name, const std::vector<std::wstring>& files) : folder_(name) {
    for (const std::wstring& file : files) {
      std::wstring target = folder_.Wide() + file.substr(file.find_last_of(L"\\/") + 1);
      if (!CopyFileW(file.c_str(), target.c_str(), FALSE)) return;
    }
    // A probe made just before the lock took hold cannot delete itself and
    // stays behind: then the folder is unlocked, cleared and locked again.
    for (int attempt = 0; attempt < 5; ++attempt) {
      if (!Chattr("+i", false)) return;
      if (!RemoveProbes(false)) {
        locked_ = true;
        return;
      }
      if (!Chattr("-i", true)) return;
      RemoveProbes(true);
    }
  }
  ~ImmutableFolder() {
    if (locked_) Chattr("-i", true);
  }
  ImmutableFolder(const ImmutableFolder&) = delete;
  ImmutableFolder& operator=(const ImmutableFolder&) = delete;

  bool Ready() const { return locked_; }
  const std::wstring& Wide() const { return folder_.Wide(); }
  std::string Gbk() const { return folder_.Gbk(); }
  std::vector<std::wstring> Names() const { return folder_.Names(); }

 private:
  // Each probe has a name of its own, so that one left behind never stands
  // in the way of the next.
  bool CanCreateIn() const {
    static int serial = 0;
    std::wstring probe = folder_.Wide() + L"probe" + std::to_wstring(++serial) + L".tmp";
    HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
  }
  // Whether probes were left in the folder; `remove` deletes them.
  bool RemoveProbes(bool remove) const {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder_.Wide() + L"probe*.tmp").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return false;
    do {
      if (remove) DeleteFileW((folder_.Wide() + data.cFileName).c_str());
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return true;
  }
  // Runs the host's chattr on the folder and waits until files can (or can
  // no longer) be created there. Wine starts a Unix program given by its
  // path like any other, but its handle cannot be waited for.
  bool Chattr(const char* change, bool creatable) const {
    using UnixName = char*(CDECL*)(LPCWSTR);
    auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixName || GetFileAttributesW(L"Z:\\usr\\bin\\chattr") == INVALID_FILE_ATTRIBUTES)
      return false;
    char* path = unixName(folder_.Wide().c_str());
    if (!path) return false;
    std::wstring command = L"Z:\\usr\\bin\\chattr " + Widen(change) + L" \"" + Widen(path) + L"\"";
    HeapFree(GetProcessHeap(), 0, path);
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
      return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    for (int wait = 0; wait < 500; ++wait) {
      if (CanCreateIn() == creatable) return true;
      Sleep(20);
    }
    return false;
  }

  ScratchFolder folder_;
  bool locked_ = false;
};

// The program's folder under the user's application data, emptied before
// and after a test.
class AppDataMemoryFolder {
 public:
  AppDataMemoryFolder() {
    wchar_t appData[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData);
    folder_ = std::wstring(appData) + L"\\ocxwrap\\";
    Clear();
  }
  ~AppDataMemoryFolder() { Clear(); }
  AppDataMemoryFolder(const AppDataMemoryFolder&) = delete;
  AppDataMemoryFolder& operator=(const AppDataMemoryFolder&) = delete;

  const std::wstring& Wide() const { return folder_; }
  // The folder as the program's system port gives it: GBK, with a backslash.
  std::string Parent() const { return Narrow(folder_.substr(0, folder_.size() - 8)); }
  std::wstring Memory() const { return folder_ + L"vextrin.log"; }

 private:
  void Clear() const {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder_ + L"*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
      do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
          DeleteFileW((folder_ + data.cFileName).c_str());
      } while (FindNextFileW(find, &data));
      FindClose(find);
    }
    RemoveDirectoryW(folder_.c_str());
  }
  std::wstring folder_;
};

}  // namespace ocx::wine_support
