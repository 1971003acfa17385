/*
 * Cuts paths at the last backslash or dot, using gbk::FindLast because a GBK trail byte can equal
 * a backslash; '/' does not separate here.
 */
#include "path/path_parts.h"

#include "text/gbk.h"

namespace ocx {

std::string FileNameOf(const std::string& path) {
  std::size_t slash = gbk::FindLast(path, '\\');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(const std::string& path) {
  std::size_t slash = gbk::FindLast(path, '\\');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ReplaceExtension(const std::string& name, const std::string& extension) {
  std::size_t slash = gbk::FindLast(name, '\\');
  std::size_t dot = gbk::FindLast(name, '.');
  std::string result = name;
  // A dot before the last backslash belongs to a folder: "C:\a.b\c" with "txt" gives
  // "C:\a.b\c.txt".
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) result.resize(dot);
  return result + "." + extension;
}

std::string TitleOf(const std::string& exePath) {
  std::string name = FileNameOf(exePath);
  std::size_t dot = gbk::FindLast(name, '.');
  // Only the last dot cuts: "a.b.exe" gives "a.b".
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace ocx
