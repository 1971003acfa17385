// Where the host system keeps its support libraries, and whether a package
// file's translation language can be used.
#pragma once

#include <string>

#include "platform/module_port.h"
#include "platform/registry_port.h"

namespace ocx {

// The host's support-library directory ending in a backslash, or empty text
// when the host is not registered or its registered path is not a full one.
std::string HostLibraryDirectory(RegistryPort& registry);

// "无法找到Tolvan的安装目录!" and what the user can do about it: install the
// host, or run it once so that it records its folder in the value read.
std::string HostNotFoundMessage();

// Display name of a package language code.
std::string LanguageName(int code);

// Accepts codes 1 and 2; code 3 only when the host's conversion library
// converts `text` (a NUL-terminated buffer the caller goes on parsing, which
// the library rewrites in place). On refusal `message` holds the text to show.
bool CheckPackageLanguage(RegistryPort& registry, ModulePort& modules, std::string& text, int code,
                          std::string* message);

}  // namespace ocx
