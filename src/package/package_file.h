// Package files on disk: saving a document (and teaching the memory its
// names) and loading one back, with no window involved.
#pragma once

#include <string>

#include "package/package_format.h"
#include "naming/translation_memory.h"
#include "platform/module_port.h"
#include "platform/registry_port.h"

namespace ocx {

struct PackagePorts {
  FileSystemPort& files;
  RegistryPort& registry;
  ModulePort& modules;
  ControlFactoryPort& controls;
  SystemPort& system;  // text saved by other editors is converted to GBK
};

// Reads the file (in whatever encoding an editor saved it) and the control it names.
PackageReadResult LoadPackageFile(const PackagePorts& ports, const std::string& path);

// The same, with the control's rows first filled as LoadControl fills them
// from `suggestions` and `fallback` (either may be null) before the file's
// items are laid over them, and `onItem` (may be empty) told of every item
// line, as PackageReadHooks::onItem. A file's name that is the one the
// fallback proposed for its row stays a proposal.
PackageReadResult LoadPackageFile(const PackagePorts& ports, const std::string& path,
                                  const NameSuggestions* suggestions,
                                  const NameSuggestions* fallback, const PackageItemHook& onItem);

// What both rest on: reads the file in whatever encoding an editor saved it,
// checks its language, and loads the control it names through `loadControl`;
// out of memory is a failed read like any other.
PackageReadResult ReadPackageFile(
    const PackagePorts& ports, const std::string& path,
    const std::function<LoadedControl(const std::string& clsid)>& loadControl,
    const PackageItemHook& onItem);

// Offers the name and description of every row with a confirmed name to
// the memory (may be null) and writes the file, replacing the old one only
// when the new one is complete. Proposed names go into the file alone.
Outcome SavePackageFile(FileSystemPort& files, const std::string& path, const Document& document,
                        TranslationMemory* memory);

}  // namespace ocx
