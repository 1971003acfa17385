// The registry through the wide API, texts converted through code page 936.
// Names and values are read whole with growing buffers.
#pragma once

#include <windows.h>

#include <string>

#include "platform/registry_port.h"

namespace ocx {

class Win32Registry : public RegistryPort {
 public:
  RegistryKey OpenKey(RegistryRoot root, RegistryKey parent, const std::string& path) override;
  void CloseKey(RegistryKey key) override;
  bool EnumKey(RegistryKey key, std::uint32_t index, std::string* name) override;
  bool StoredName(RegistryKey key, std::string* name) override;
  bool QueryDefaultValue(RegistryKey key, const std::string& subkey, std::string* value) override;
  bool QueryValue(RegistryKey key, const std::string& name, std::size_t maxBytes,
                  std::string* value) override;
  bool RedirectClassesToUser() override;
  void RestoreClassesRoot() override;

 private:
  // Reused between calls: the catalogue walk reads thousands of names.
  std::wstring nameBuffer_ = std::wstring(256, L'\0');
  std::wstring valueBuffer_ = std::wstring(260, L'\0');
};

}  // namespace ocx
