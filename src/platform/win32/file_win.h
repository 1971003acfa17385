// Files through the wide API, paths converted through code page 936.
#pragma once

#include <string>
#include <vector>

#include "platform/file_port.h"

namespace ocx {

class Win32Files : public FileSystemPort {
 public:
  bool Exists(const std::string& path) override;
  bool ReadAll(const std::string& path, std::string* bytes) override;
  bool ReplaceWith(const std::string& path, const std::string& bytes) override;
  std::vector<std::string> List(const std::string& pattern) override;
  bool Copy(const std::string& from, const std::string& to) override;
  bool SearchFile(const std::string& name, std::string* fullPath) override;
};

}  // namespace ocx
