// Files, read and written whole. Paths and names are GBK.
#pragma once

#include <string>
#include <vector>

namespace ocx {

class FileSystemPort {
 public:
  virtual ~FileSystemPort() = default;
  // Existence test that does not keep the file open.
  virtual bool Exists(const std::string& path) = 0;
  // Reads the whole file, opened with exclusive access; false when it cannot
  // be opened or read.
  virtual bool ReadAll(const std::string& path, std::string* bytes) = 0;
  // Writes `bytes` to a temporary file in the target's folder and replaces
  // the target with it only when everything was written; on failure the
  // target is untouched and the temporary file removed.
  virtual bool ReplaceWith(const std::string& path, const std::string& bytes) = 0;
  // Names (not paths) of the entries matching a pattern such as
  // "C:\\dir\\*.opk", in the order the platform lists them.
  virtual std::vector<std::string> List(const std::string& pattern) = 0;
  // Copies a file, replacing an existing target.
  virtual bool Copy(const std::string& from, const std::string& to) = 0;
  // Looks for a file named `name` (no folder) in the program's folder, the
  // system folders and each folder of PATH, in that order; the full path of
  // the first that exists, or false.
  virtual bool SearchFile(const std::string& name, std::string* fullPath) = 0;
};

}  // namespace ocx
