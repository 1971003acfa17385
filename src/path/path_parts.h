// Windows paths as GBK texts: the parts the program takes apart.
#pragma once

#include <string>

namespace ocx {

// Part of a path after its last backslash; the whole text without one.
std::string FileNameOf(const std::string& path);
// Part of a path up to and including its last backslash; empty without one.
std::string FolderOf(const std::string& path);
// The name with its extension replaced by (or, without one, appended with)
// "." + extension.
std::string ReplaceExtension(const std::string& name, const std::string& extension);
// The application's title: the executable's file name without its extension.
std::string TitleOf(const std::string& exePath);

}  // namespace ocx
