#include "platform/win32/file_win.h"

#include <windows.h>

#include <algorithm>
#include <new>

#include "platform/win32/text_win.h"
#include "platform/win32/win_handles.h"

namespace ocx {

namespace {

// Package and memory files are small; anything this large is no such file.
constexpr LONGLONG kLargestFile = 256LL * 1024 * 1024;

// Reads what is left of an open file; false on a read error or when the
// file is larger than any file of ours.
bool ReadRest(HANDLE file, std::string* bytes) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file, &size) || size.QuadPart < 0 || size.QuadPart > kLargestFile)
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
    if (!ReadFile(file, &buffer[done], chunk, &read, nullptr)) return false;
    if (read == 0) break;  // shorter than it said: take what is there
    done += read;
  }
  buffer.resize(done);
  bytes->swap(buffer);
  return true;
}

bool Rewind(HANDLE file) {
  LARGE_INTEGER start = {};
  return SetFilePointerEx(file, start, nullptr, FILE_BEGIN) != FALSE;
}

std::wstring Joined(std::wstring folder, const std::wstring& name) {
  if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
  return folder + name;
}

bool IsPlainFile(const std::wstring& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The folder part of a path (without its last separator unless the folder
// is the root of a drive), "." for a bare name. In UTF-16 no separator can
// hide inside a double-byte character.
std::wstring FolderOf(const std::wstring& path) {
  std::size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return L".";
  if (slash == 0 || (slash == 2 && path[1] == L':')) return path.substr(0, slash + 1);
  return path.substr(0, slash);
}

// True when the name says a folder or drive as well as a file.
bool HasFolder(const std::wstring& name) {
  return name.find_first_of(L"\\/:") != std::wstring::npos;
}

// Creates a new empty file with a name of its own in `folder`. Asked to make
// the name unique, GetTempFileName still hands one back when the file could
// not be created (a folder without the right to write), so the file itself
// is what tells.
bool CreateUniqueFile(const std::wstring& folder, std::wstring* name) {
  wchar_t buffer[MAX_PATH + 16] = {};
  if (GetTempFileNameW(folder.c_str(), L"ocx", 0, buffer) == 0) return false;
  if (!IsPlainFile(buffer)) return false;
  *name = buffer;
  return true;
}

}  // namespace

std::wstring FullPathOf(const std::wstring& path) {
  DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (length == 0) return path;
  std::wstring full(length, L'\0');
  length = GetFullPathNameW(path.c_str(), length, &full[0], nullptr);
  if (length == 0 || length >= full.size()) return path;
  full.resize(length);
  return full;
}

bool Win32Files::Exists(const std::string& path) {
  DWORD attributes = GetFileAttributesW(Widen(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Win32Files::ReadAll(const std::string& path, std::string* bytes) try {
  // Sharing everything: an editor, a virus scanner or a second copy of the
  // program may hold the file open, and none of them must keep us out.
  UniqueHandle file(NullIfInvalid(CreateFileW(
      Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)));
  return file && ReadRest(file.get(), bytes);
} catch (const std::bad_alloc&) {
  return false;  // a file too large for what is left of the address space
}

bool Win32Files::MakeTemporaryFile(const std::wstring& folder, std::wstring* temp) {
  return CreateUniqueFile(folder, temp);
}

bool Win32Files::WriteBytes(void* file, const std::string& bytes) {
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

bool Win32Files::ReplaceWith(const std::string& path, const std::string& bytes) {
  // A bare name is a file in the current folder; its folder, for the
  // temporary file, and ReplaceFile (Wine's fails on a relative target)
  // both want the full path.
  std::wstring target = FullPathOf(Widen(path));
  DWORD attributes = GetFileAttributesW(target.c_str());
  bool existed = attributes != INVALID_FILE_ATTRIBUTES;
  if (existed && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))) return false;
  // Replacing deletes the old file: when another program holds it open
  // without allowing that, fail before anything is written (Wine's
  // ReplaceFile would leave a file of its own behind).
  if (existed && !UniqueHandle(NullIfInvalid(CreateFileW(
                     target.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))))
    return false;
  std::wstring temp;
  // Beside the target, so that the final move never crosses volumes.
  if (!MakeTemporaryFile(FolderOf(target), &temp)) return RewriteInPlace(target, bytes);
  bool ok = false;
  {
    UniqueHandle file(NullIfInvalid(CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr,
                                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)));
    ok = file && WriteBytes(file.get(), bytes) && FlushFileBuffers(file.get());
    if (file) ok = CloseHandle(file.release()) && ok;
  }
  if (ok) {
    // ReplaceFile gives the new bytes the old file's attributes and security;
    // a target removed meanwhile is simply moved into place.
    if (existed && ReplaceFileW(target.c_str(), temp.c_str(), nullptr,
                                REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
      // Not every ReplaceFile carries the attributes over (Wine's does not).
      constexpr DWORD kKept =
          FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
      DWORD now = GetFileAttributesW(target.c_str());
      if (now != INVALID_FILE_ATTRIBUTES && (now & kKept) != (attributes & kKept)) {
        DWORD wanted = (now & ~(kKept | FILE_ATTRIBUTE_NORMAL)) | (attributes & kKept);
        SetFileAttributesW(target.c_str(), wanted ? wanted : FILE_ATTRIBUTE_NORMAL);
      }
      ok = true;
    } else if (existed && GetLastError() != ERROR_FILE_NOT_FOUND)
      ok = false;
    else
      ok = MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH) != FALSE;
  }
  if (!ok) DeleteFileW(temp.c_str());
  return ok;
}

bool Win32Files::RewriteInPlace(const std::wstring& target, const std::string& bytes) {
  // OPEN_ALWAYS: a missing target is made here; it is removed again when
  // the write fails. An existing one gets its old bytes back.
  UniqueHandle file(
      NullIfInvalid(CreateFileW(target.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)));
  if (!file) return false;
  bool created = GetLastError() != ERROR_ALREADY_EXISTS;
  std::string old;
  if (!ReadRest(file.get(), &old)) return false;
  if (Rewind(file.get()) && WriteBytes(file.get(), bytes) && SetEndOfFile(file.get()) &&
      FlushFileBuffers(file.get()))
    return CloseHandle(file.release()) != FALSE;
  if (created) {
    file.reset();
    DeleteFileW(target.c_str());
    return false;
  }
  if (Rewind(file.get()) && WriteBytes(file.get(), old)) SetEndOfFile(file.get());
  return false;
}

std::vector<std::string> Win32Files::List(const std::string& pattern) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW data;
  UniqueFind find(NullIfInvalid(FindFirstFileW(Widen(pattern).c_str(), &data)));
  if (!find) return names;
  do {
    names.push_back(Narrow(data.cFileName));
  } while (FindNextFileW(find.get(), &data));
  return names;
}

bool Win32Files::Copy(const std::string& from, const std::string& to) {
  return CopyFileW(Widen(from).c_str(), Widen(to).c_str(), FALSE) != FALSE;
}

bool Win32Files::Rename(const std::string& from, const std::string& to) {
  return MoveFileExW(Widen(from).c_str(), Widen(to).c_str(), MOVEFILE_WRITE_THROUGH) != FALSE;
}

bool Win32Files::IsReadOnly(const std::string& path) {
  DWORD attributes = GetFileAttributesW(Widen(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
         (attributes & FILE_ATTRIBUTE_READONLY);
}

bool Win32Files::SameFile(const std::string& a, const std::string& b) {
  std::wstring first = Widen(a), second = Widen(b);
  auto open = [](const std::wstring& path) {
    return UniqueHandle(NullIfInvalid(CreateFileW(
        path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)));
  };
  UniqueHandle one = open(first), two = open(second);
  if (!one || !two) return false;
  BY_HANDLE_FILE_INFORMATION x, y;
  if (GetFileInformationByHandle(one.get(), &x) && GetFileInformationByHandle(two.get(), &y))
    return x.dwVolumeSerialNumber == y.dwVolumeSerialNumber &&
           x.nFileIndexHigh == y.nFileIndexHigh && x.nFileIndexLow == y.nFileIndexLow;
  // No file identities on this file system: the full paths tell.
  return CompareStringOrdinal(FullPathOf(first).c_str(), -1, FullPathOf(second).c_str(), -1,
                              TRUE) == CSTR_EQUAL;
}

bool Win32Files::SearchFile(const std::string& name, std::string* fullPath) {
  std::wstring wide = Widen(name);
  if (wide.empty()) return false;
  if (HasFolder(wide)) {
    if (!IsPlainFile(wide)) return false;
    *fullPath = Narrow(FullPathOf(wide));
    return true;
  }
  std::vector<std::wstring> folders;
  std::vector<wchar_t> buffer(32768, L'\0');
  DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  if (length > 0 && length < buffer.size()) {
    std::wstring program(buffer.data(), length);
    folders.push_back(program.substr(0, program.find_last_of(L"\\/") + 1));
  }
  length = GetSystemDirectoryW(buffer.data(), static_cast<UINT>(buffer.size()));
  if (length > 0 && length < buffer.size()) folders.emplace_back(buffer.data(), length);
  length = GetWindowsDirectoryW(buffer.data(), static_cast<UINT>(buffer.size()));
  if (length > 0 && length < buffer.size()) folders.emplace_back(buffer.data(), length);
  length = GetEnvironmentVariableW(L"PATH", nullptr, 0);
  std::wstring path(length, L'\0');
  if (length > 0) path.resize(GetEnvironmentVariableW(L"PATH", &path[0], length));
  for (std::size_t start = 0; start <= path.size();) {
    std::size_t end = path.find(L';', start);
    if (end == std::wstring::npos) end = path.size();
    std::wstring folder = path.substr(start, end - start);
    if (folder.size() >= 2 && folder.front() == L'"' && folder.back() == L'"')
      folder = folder.substr(1, folder.size() - 2);
    if (!folder.empty()) folders.push_back(folder);
    start = end + 1;
  }
  for (const std::wstring& folder : folders) {
    std::wstring candidate = Joined(folder, wide);
    if (IsPlainFile(candidate)) {
      *fullPath = Narrow(FullPathOf(candidate));
      return true;
    }
  }
  return false;
}

bool Win32Files::CanWriteIn(const std::string& folder) {
  std::wstring probe;
  if (!CreateUniqueFile(Widen(folder), &probe)) return false;
  DeleteFileW(probe.c_str());
  return true;
}

bool Win32Files::MakeFolder(const std::string& folder) {
  std::wstring wide = FullPathOf(Widen(folder));
  while (wide.size() > 3 && (wide.back() == L'\\' || wide.back() == L'/')) wide.pop_back();
  // Each missing parent first; the drive and the share of a UNC path exist
  // or not and fail harmlessly here.
  for (std::size_t at = wide.find_first_of(L"\\/", 1); at != std::wstring::npos;
       at = wide.find_first_of(L"\\/", at + 1))
    CreateDirectoryW(wide.substr(0, at).c_str(), nullptr);
  CreateDirectoryW(wide.c_str(), nullptr);
  DWORD attributes = GetFileAttributesW(wide.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Win32Files::FolderExists(const std::string& folder) {
  std::wstring wide = Widen(folder);
  while (wide.size() > 3 && (wide.back() == L'\\' || wide.back() == L'/')) wide.pop_back();
  DWORD attributes = GetFileAttributesW(wide.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace ocx
