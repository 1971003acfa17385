#include "platform/win32/module_win.h"

#include "platform/win32/file_win.h"
#include "platform/win32/text_win.h"

namespace ocx {

namespace {

HMODULE HandleOf(ModuleHandle module) {
  return reinterpret_cast<HMODULE>(module);
}

FARPROC Export(ModuleHandle module, const std::string& name) {
  if (module == 0) return nullptr;
  return GetProcAddress(HandleOf(module), name.c_str());
}

// The host's conversion function is documented only by its arguments, not
// by its calling convention. Calling it with the stack pointer saved and
// restored around the call works whether the callee or the caller pops the
// two arguments.
int CallEitherConvention(FARPROC function, char* text, int number) {
#if defined(__GNUC__) && defined(__i386__)
  int result;
  __asm__ volatile(
      "movl %%esp, %%esi\n\t"
      "andl $-16, %%esp\n\t"
      "subl $8, %%esp\n\t"
      "pushl %3\n\t"
      "pushl %2\n\t"
      "call *%1\n\t"
      "movl %%esi, %%esp\n\t"
      : "=a"(result)
      : "r"(function), "r"(text), "r"(number)
      : "ecx", "edx", "esi", "memory", "cc");
  return result;
#else
  using TextFunction = int(__cdecl*)(char*, int);
  return reinterpret_cast<TextFunction>(reinterpret_cast<void*>(function))(text, number);
#endif
}

}  // namespace

ModuleHandle Win32Modules::LoadModule(const std::string& path) {
  // The program searches only the system folder for its own libraries; a
  // control named by its full path still finds the libraries beside it.
  std::wstring wide = Widen(path);
  if (wide.find_first_of(L"\\/:") == std::wstring::npos)
    return reinterpret_cast<ModuleHandle>(LoadLibraryW(wide.c_str()));
  return reinterpret_cast<ModuleHandle>(
      LoadLibraryExW(FullPathOf(wide).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

ModuleHandle Win32Modules::LoadDataFile(const std::string& path) {
  return reinterpret_cast<ModuleHandle>(
      LoadLibraryExW(Widen(path).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
}

void Win32Modules::Unload(ModuleHandle module) {
  if (module != 0) FreeLibrary(HandleOf(module));
}

bool Win32Modules::CallEntryPoint(ModuleHandle module, const std::string& name, HResult* result) {
  FARPROC entry = Export(module, name);
  if (entry == nullptr) return false;
  using EntryPoint = HRESULT(STDAPICALLTYPE*)();
  *result = static_cast<HResult>(reinterpret_cast<EntryPoint>(reinterpret_cast<void*>(entry))());
  return true;
}

bool Win32Modules::CallTextFunction(ModuleHandle module, const std::string& name, char* text,
                                    int number, int* result) {
  FARPROC function = Export(module, name);
  if (function == nullptr) return false;
  *result = CallEitherConvention(function, text, number);
  return true;
}

BitmapHandle Win32Modules::LoadBitmapResource(ModuleHandle module, int id) {
  if (module == 0) return 0;
  return reinterpret_cast<BitmapHandle>(
      LoadBitmapW(reinterpret_cast<HINSTANCE>(module), MAKEINTRESOURCEW(id)));
}

void Win32Modules::DeleteBitmap(BitmapHandle bitmap) {
  if (bitmap != 0) DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
}

}  // namespace ocx
