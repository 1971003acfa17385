#include "path/path.h"

#include "text/gbk.h"

namespace ocx {

namespace {
bool IsSlash(char c) {
  return c == '\\' || c == '/';
}
}  // namespace

bool HasFolder(const std::string& path) {
  return gbk::Contains(path, '\\') || gbk::Contains(path, '/') || gbk::Contains(path, ':');
}

bool IsAbsoluteWindowsPath(const std::string& path) {
  if (path.size() >= 3 &&
      ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
      path[1] == ':' && IsSlash(path[2]))
    return true;
  if (path.size() < 2 || !IsSlash(path[0]) || !IsSlash(path[1])) return false;
  // "\\server\share": a server name, a separator, then a share name. A GBK
  // trail byte can be 0x5C, so the names are stepped through by characters.
  std::size_t i = 2, parts = 0;
  while (i < path.size() && parts < 2) {
    std::size_t start = i;
    while (i < path.size() && !IsSlash(path[i])) {
      i += gbk::CharLength(path, i);
    }
    if (i == start) return false;  // empty server or share name
    ++parts;
    if (i < path.size()) ++i;
  }
  return parts == 2;
}

}  // namespace ocx
