// Files through the wide API, paths converted through code page 936.
#pragma once

#include <string>
#include <vector>

#include "platform/file_port.h"

namespace ocx {

// The path made full against the current folder; as given when that fails.
std::wstring FullPathOf(const std::wstring& path);

class Win32Files : public FileSystemPort {
 public:
  bool Exists(const std::string& path) override;
  bool ReadAll(const std::string& path, std::string* bytes) override;
  bool ReplaceWith(const std::string& path, const std::string& bytes) override;
  std::vector<std::string> List(const std::string& pattern) override;
  bool Copy(const std::string& from, const std::string& to) override;
  bool Rename(const std::string& from, const std::string& to) override;
  bool IsReadOnly(const std::string& path) override;
  bool SameFile(const std::string& a, const std::string& b) override;
  bool SearchFile(const std::string& name, std::string* fullPath) override;
  bool CanWriteIn(const std::string& folder) override;
  bool MakeFolder(const std::string& folder) override;
  bool FolderExists(const std::string& folder) override;
  LockOutcome Lock(const std::string& path, int waitMilliseconds,
                   std::unique_ptr<FileLock>* lock) override;

 protected:
  // The steps of ReplaceWith that tests make fail: creating the temporary
  // file beside the target (false: none could be made) and writing bytes
  // to an open file (`file` is a HANDLE).
  virtual bool MakeTemporaryFile(const std::wstring& folder, std::wstring* temp);
  virtual bool WriteBytes(void* file, const std::string& bytes);

 private:
  bool RewriteInPlace(const std::wstring& target, const std::string& bytes);
};

}  // namespace ocx
