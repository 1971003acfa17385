// The module loader: servers' self-registration entry points, toolbox
// bitmaps from modules mapped as data, and the host's conversion library.
#pragma once

#include <windows.h>

#include <string>

#include "platform/module_port.h"

namespace ocx {

class Win32Modules : public ModulePort {
 public:
  ModuleHandle LoadModule(const std::string& path) override;
  ModuleHandle LoadDataFile(const std::string& path) override;
  void Unload(ModuleHandle module) override;
  bool CallEntryPoint(ModuleHandle module, const std::string& name, HResult* result) override;
  bool CallTextFunction(ModuleHandle module, const std::string& name, char* text, int number,
                        int* result) override;
  BitmapHandle LoadBitmapResource(ModuleHandle module, int id) override;
  void DeleteBitmap(BitmapHandle bitmap) override;
};

}  // namespace ocx
