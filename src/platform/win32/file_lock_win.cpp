// Lock files: held by an open handle that shares nothing, so that the
// system gives the lock up with the handle when its holder ends, however it
// ends; the file itself goes when its last handle is closed.
#include <windows.h>

#include "platform/win32/file_win.h"
#include "platform/win32/text_win.h"

namespace ocx {

namespace {

class Win32FileLock : public FileLock {
 public:
  explicit Win32FileLock(HANDLE file) : file_(file) {}
  ~Win32FileLock() override { CloseHandle(file_); }
  Win32FileLock(const Win32FileLock&) = delete;
  Win32FileLock& operator=(const Win32FileLock&) = delete;

 private:
  HANDLE file_;
};

// How long to sleep between two tries: short, as a lock is held only for
// the reading and writing of one small file.
constexpr DWORD kRetryMilliseconds = 25;

}  // namespace

LockOutcome Win32Files::Lock(const std::string& path, int waitMilliseconds,
                             std::unique_ptr<FileLock>* lock) {
  const std::wstring wide = Widen(path);
  const DWORD start = GetTickCount();
  const DWORD wait = waitMilliseconds > 0 ? static_cast<DWORD>(waitMilliseconds) : 0;
  bool folderChecked = false;
  for (;;) {
    // A file left by a holder that ended without closing it tidily (the
    // system went down) is opened as it is.
    HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      *lock = std::make_unique<Win32FileLock>(file);
      return LockOutcome::Held;
    }
    const DWORD error = GetLastError();
    // Another holder answers "sharing violation", or "access denied" while
    // the file it closed is still being deleted; a folder that cannot be
    // written answers "access denied" too, and waiting would not help.
    if (error == ERROR_ACCESS_DENIED && !folderChecked) {
      folderChecked = true;
      const std::size_t slash = wide.find_last_of(L"\\/");
      const std::string folder =
          slash == std::wstring::npos ? std::string(".") : Narrow(wide.substr(0, slash + 1));
      if (!CanWriteIn(folder)) return LockOutcome::Unavailable;
    } else if (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED &&
               error != ERROR_LOCK_VIOLATION) {
      return LockOutcome::Unavailable;
    }
    const DWORD waited = GetTickCount() - start;
    if (waited >= wait) return LockOutcome::Busy;
    Sleep(wait - waited < kRetryMilliseconds ? wait - waited : kRetryMilliseconds);
  }
}

}  // namespace ocx
