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

}  // namespace ocx
