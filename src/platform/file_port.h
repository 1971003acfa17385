// Files, read and written whole. Paths and names are GBK; a path without a
// drive or a leading backslash (a bare name, ".\\x", "sub\\x") is taken
// from the current folder, by every operation alike.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace ocx {

// A hold on a lock file, given up when destroyed, or by the system when the
// process that holds it ends, however it ends.
class FileLock {
 public:
  virtual ~FileLock() = default;
};

enum class LockOutcome {
  Held,        // the lock is this process's until the FileLock goes
  Busy,        // another holder kept it for the whole wait
  Unavailable  // no lock file can be made there (no such folder, no right to write)
};

class FileSystemPort {
 public:
  virtual ~FileSystemPort() = default;
  // Existence test that does not keep the file open.
  virtual bool Exists(const std::string& path) = 0;
  // Reads the whole file, opened so that others may go on reading, writing
  // or deleting it; false when it cannot be opened or read.
  virtual bool ReadAll(const std::string& path, std::string* bytes) = 0;
  // Writes `bytes` to a temporary file in the target's folder and replaces
  // the target with it only when everything was written, keeping the old
  // file's attributes and security; on failure the target is untouched and
  // the temporary file removed. A read-only target is never replaced. When
  // no temporary file can be made there but the target can be written, the
  // target is rewritten in place, its old bytes put back if that fails.
  virtual bool ReplaceWith(const std::string& path, const std::string& bytes) = 0;
  // Names (not paths) of the entries matching a pattern such as
  // "C:\\dir\\*.opk", in the order the platform lists them.
  virtual std::vector<std::string> List(const std::string& pattern) = 0;
  // Copies a file, replacing an existing target.
  virtual bool Copy(const std::string& from, const std::string& to) = 0;
  // Gives a file another name in the same folder; false, and nothing done,
  // when a file of that name exists already.
  virtual bool Rename(const std::string& from, const std::string& to) = 0;
  // True when the file exists and carries the read-only attribute.
  virtual bool IsReadOnly(const std::string& path) = 0;
  // True when both paths name the same existing file (also through another
  // spelling of the path); false when either is missing.
  virtual bool SameFile(const std::string& a, const std::string& b) = 0;
  // Finds a file: a bare name in the program's folder, the system folders
  // and the folders on PATH, in that order; a name with a folder where it
  // says. `fullPath` gets the full path of the file found.
  virtual bool SearchFile(const std::string& name, std::string* fullPath) = 0;
  // True when a new file could be created (and was removed again) in `folder`.
  virtual bool CanWriteIn(const std::string& folder) = 0;
  // Creates a folder and any missing parents; true when it exists after.
  virtual bool MakeFolder(const std::string& folder) = 0;
  // True when `folder` (with or without its last backslash) is an existing folder.
  virtual bool FolderExists(const std::string& folder) = 0;
  // Takes the lock file `path` for this process alone, waiting up to
  // `waitMilliseconds` while another holder has it; `lock` gets the hold
  // when the outcome is Held. A file left behind by a holder that ended is
  // taken over; a hold given up leaves no file behind. A second Lock of the
  // same path by this process is Busy as for any other holder.
  virtual LockOutcome Lock(const std::string& path, int waitMilliseconds,
                           std::unique_ptr<FileLock>* lock) = 0;
};

}  // namespace ocx
