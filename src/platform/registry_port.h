// Read-only registry access: the class registrations under
// HKEY_CLASSES_ROOT\CLSID and the host's key under HKEY_CURRENT_USER.
// Texts are GBK. Key names and values are read whole, however long.
#pragma once

#include <cstdint>
#include <string>

#include "platform/unique_handle.h"

namespace ocx {

enum class RegistryRoot { ClassesRoot, CurrentUser };

using RegistryKey = std::uintptr_t;  // 0 is no key

class RegistryPort {
 public:
  virtual ~RegistryPort() = default;
  // Opens `path` below `parent` (0: below `root`) for reading; 0 on failure.
  virtual RegistryKey OpenKey(RegistryRoot root, RegistryKey parent, const std::string& path) = 0;
  virtual void CloseKey(RegistryKey key) = 0;
  // Name of the subkey at `index`; false when there is none (end) or on error.
  virtual bool EnumKey(RegistryKey key, std::uint32_t index, std::string* name) = 0;
  // The last part of an open key's name as the registry stores it (and as
  // EnumKey lists it), whatever letter case it was opened with; false when
  // it cannot be told.
  virtual bool StoredName(RegistryKey key, std::string* name) = 0;
  // Default value of the subkey `subkey` of `key` (empty subkey: of `key`
  // itself), as RegQueryValue reads it; false when it cannot be read.
  virtual bool QueryDefaultValue(RegistryKey key, const std::string& subkey,
                                 std::string* value) = 0;
  // A named value's bytes up to the first NUL; false when missing or longer
  // than `maxBytes` (including the NUL).
  virtual bool QueryValue(RegistryKey key, const std::string& name, std::size_t maxBytes,
                          std::string* value) = 0;
  // Until RestoreClassesRoot, what this process writes to (and deletes from)
  // HKEY_CLASSES_ROOT goes to the current user's classes,
  // HKEY_CURRENT_USER\Software\Classes, type libraries included; false when
  // the redirection could not be set up (nothing changed then).
  virtual bool RedirectClassesToUser() = 0;
  virtual void RestoreClassesRoot() = 0;
};

using UniqueRegistryKey =
    UniqueAny<RegistryKey, PortCloser<RegistryPort, RegistryKey, &RegistryPort::CloseKey>>;

// OpenKey whose result closes itself.
inline UniqueRegistryKey OpenKeyHeld(RegistryPort& registry, RegistryRoot root, RegistryKey parent,
                                     const std::string& path) {
  return UniqueRegistryKey(registry.OpenKey(root, parent, path), {&registry});
}

}  // namespace ocx
