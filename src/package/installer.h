// Reading the control a package file names, for installing it.
#pragma once

#include <string>

#include "platform/file_port.h"

namespace ocx {

// Reads the file and the value of its first "@@ CLSID" line that follows a
// line end (empty when there is none or it has no '='); false when the file
// cannot be read.
bool ReadPackageClsid(FileSystemPort& files, const std::string& path, std::string* clsid);

}  // namespace ocx
