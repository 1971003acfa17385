#include "platform/win32/file_win.h"

#include <windows.h>

#include <algorithm>
#include <new>

#include "platform/win32/text_win.h"
#include "text/gbk.h"

namespace ocx {

namespace {

class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  ~FileHandle() { Close(); }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }
  bool Close() {
    if (!valid()) return true;
    bool closed = CloseHandle(handle_) != FALSE;
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE handle_;
};

class FindHandle {
 public:
  explicit FindHandle(HANDLE handle) : handle_(handle) {}
  ~FindHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) FindClose(handle_);
  }
  FindHandle(const FindHandle&) = delete;
  FindHandle& operator=(const FindHandle&) = delete;
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

// Package and memory files are small; anything this large is no such file.
constexpr LONGLONG kLargestFile = 256LL * 1024 * 1024;

bool WriteAll(HANDLE file, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0)
      return false;
    done += written;
  }
  return true;
}

// The folder part of a path (without its last backslash), "." for a bare name.
std::wstring FolderOf(const std::string& path) {
  std::size_t slash = gbk::FindLast(path, '\\');
  std::size_t forward = gbk::FindLast(path, '/');
  if (slash == std::string::npos || (forward != std::string::npos && forward > slash))
    slash = forward;
  if (slash == std::string::npos) return L".";
  if (slash == 0 || (slash == 2 && path[1] == ':')) return Widen(path.substr(0, slash + 1));
  return Widen(path.substr(0, slash));
}

}  // namespace

bool Win32Files::Exists(const std::string& path) {
  DWORD attributes = GetFileAttributesW(Widen(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Win32Files::ReadAll(const std::string& path, std::string* bytes) {
  // No sharing: nobody writes the file while we read it.
  FileHandle file(CreateFileW(Widen(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return false;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart < 0 || size.QuadPart > kLargestFile)
    return false;
  std::string buffer;
  try {
    buffer.resize(static_cast<std::size_t>(size.QuadPart));
  } catch (const std::bad_alloc&) {
    return false;
  }
  std::size_t done = 0;
  while (done < buffer.size()) {
    DWORD read = 0;
    DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(buffer.size() - done, 1u << 20));
    if (!ReadFile(file.get(), &buffer[done], chunk, &read, nullptr)) return false;
    if (read == 0) break;  // shorter than it said: take what is there
    done += read;
  }
  buffer.resize(done);
  bytes->swap(buffer);
  return true;
}

bool Win32Files::ReplaceWith(const std::string& path, const std::string& bytes) {
  std::wstring target = Widen(path);
  wchar_t temp[MAX_PATH + 16] = {};
  // Beside the target, so that the final move never crosses volumes.
  if (GetTempFileNameW(FolderOf(path).c_str(), L"ocx", 0, temp) == 0) return false;
  bool ok = false;
  {
    FileHandle file(CreateFileW(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    ok =
        file.valid() && WriteAll(file.get(), bytes) && FlushFileBuffers(file.get()) && file.Close();
  }
  if (ok)
    ok = MoveFileExW(temp, target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) !=
         FALSE;
  if (!ok) DeleteFileW(temp);
  return ok;
}

std::vector<std::string> Win32Files::List(const std::string& pattern) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW data;
  FindHandle find(FindFirstFileW(Widen(pattern).c_str(), &data));
  if (!find.valid()) return names;
  do {
    names.push_back(Narrow(data.cFileName));
  } while (FindNextFileW(find.get(), &data));
  return names;
}

bool Win32Files::Copy(const std::string& from, const std::string& to) {
  return CopyFileW(Widen(from).c_str(), Widen(to).c_str(), FALSE) != FALSE;
}

namespace {

// A folder from one of the Get*Directory calls, grown until it fits.
template <class Get>
std::wstring SystemFolder(Get get) {
  std::wstring folder(MAX_PATH, L'\0');
  UINT n = get(&folder[0], static_cast<UINT>(folder.size()));
  if (n >= folder.size()) {
    folder.assign(n + 1, L'\0');
    n = get(&folder[0], static_cast<UINT>(folder.size()));
  }
  folder.resize(n < folder.size() ? n : 0);
  return folder;
}

std::wstring ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
    if (n == 0) return std::wstring();
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  std::size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

std::wstring PathVariable() {
  DWORD n = GetEnvironmentVariableW(L"PATH", nullptr, 0);
  if (n == 0) return std::wstring();
  std::wstring value(n, L'\0');
  n = GetEnvironmentVariableW(L"PATH", &value[0], n);
  value.resize(n < value.size() ? n : 0);
  return value;
}

bool IsFile(const std::wstring& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

bool Win32Files::SearchFile(const std::string& name, std::string* fullPath) {
  if (name.empty()) return false;
  std::vector<std::wstring> folders{
      ProgramFolder(), SystemFolder([](wchar_t* b, UINT n) { return GetSystemDirectoryW(b, n); }),
      SystemFolder([](wchar_t* b, UINT n) { return GetWindowsDirectoryW(b, n); })};
  const std::wstring path = PathVariable();
  for (std::size_t start = 0; start <= path.size();) {
    std::size_t end = path.find(L';', start);
    if (end == std::wstring::npos) end = path.size();
    std::wstring folder = path.substr(start, end - start);
    // A PATH entry may come in quotes.
    if (folder.size() >= 2 && folder.front() == L'"' && folder.back() == L'"')
      folder = folder.substr(1, folder.size() - 2);
    folders.push_back(folder);
    start = end + 1;
  }
  const std::wstring wideName = Widen(name);
  for (std::wstring folder : folders) {
    if (folder.empty()) continue;
    if (folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
    std::wstring candidate = folder + wideName;
    if (!IsFile(candidate)) continue;
    // The full form of what was found, however the folder was spelled.
    DWORD n = GetFullPathNameW(candidate.c_str(), 0, nullptr, nullptr);
    if (n != 0) {
      std::wstring full(n, L'\0');
      n = GetFullPathNameW(candidate.c_str(), n, &full[0], nullptr);
      if (n != 0 && n < full.size()) candidate = full.substr(0, n);
    }
    *fullPath = Narrow(candidate);
    return true;
  }
  return false;
}

}  // namespace ocx
