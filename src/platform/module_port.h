// Module loader: self-registration entry points, toolbox bitmaps and the
// host's conversion library. Paths are GBK.
#pragma once

#include <cstdint>
#include <string>

#include "platform/com_types.h"
#include "platform/unique_handle.h"

namespace ocx {

using ModuleHandle = std::uintptr_t;  // 0 is none
using BitmapHandle = std::uintptr_t;  // 0 is none

class ModulePort {
 public:
  virtual ~ModulePort() = default;
  // LoadLibrary: runs the module's code. 0 when it does not load.
  virtual ModuleHandle LoadModule(const std::string& path) = 0;
  // Maps the file as a data file only (LOAD_LIBRARY_AS_DATAFILE); no code runs.
  virtual ModuleHandle LoadDataFile(const std::string& path) = 0;
  virtual void Unload(ModuleHandle module) = 0;
  // Finds a parameterless entry point returning an HRESULT and calls it;
  // false when the export is missing.
  virtual bool CallEntryPoint(ModuleHandle module, const std::string& name, HResult* result) = 0;
  // Finds `int name(char* text, int number)` and calls it on the text in
  // place; false when the export is missing.
  virtual bool CallTextFunction(ModuleHandle module, const std::string& name, char* text,
                                int number, int* result) = 0;
  // Loads bitmap resource `id` of a module; 0 when there is none.
  virtual BitmapHandle LoadBitmapResource(ModuleHandle module, int id) = 0;
  virtual void DeleteBitmap(BitmapHandle bitmap) = 0;
};

using UniqueModule =
    UniqueAny<ModuleHandle, PortCloser<ModulePort, ModuleHandle, &ModulePort::Unload>>;
using UniqueBitmap =
    UniqueAny<BitmapHandle, PortCloser<ModulePort, BitmapHandle, &ModulePort::DeleteBitmap>>;

}  // namespace ocx
