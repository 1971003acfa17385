// Windows path shapes, judged as text (GBK; no file is touched).
#pragma once

#include <string>

namespace ocx {

// True for a full path: a drive letter, colon and backslash ("C:\\...") or
// a UNC path naming a server and a share ("\\\\server\\share..."). "C:x",
// "\\x" and relative paths are not full; '/' counts as '\\'.
bool IsAbsoluteWindowsPath(const std::string& path);

// True when the text names a folder or drive as well as a file (it holds a
// '\\', '/' or ':'); a bare name is looked for where the caller says.
bool HasFolder(const std::string& path);

}  // namespace ocx
