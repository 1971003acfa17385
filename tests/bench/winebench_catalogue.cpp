// The catalogue walk on the machine's own registry (Wine's HKEY_CLASSES_ROOT
// \CLSID, with the fixture controls registered so that some have toolbox
// pictures) and the program's own pictures (ocxwrap.exe beside us), against
// the least work any walk must do, in the same run: enumerate the class
// names, try to open each one's Control subkey, and only for controls read
// the display name, the server path and the toolbox value.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "fixtures/fixture_ids.h"
#include "fixtures/register.h"
#include "platform/win32/image_list_win.h"
#include "platform/win32/module_win.h"
#include "platform/win32/registry_win.h"

namespace ocx {
namespace {

constexpr int kRounds = 31;

bool ReadDefault(HKEY key, const wchar_t* subkey, std::wstring* value) {
  wchar_t buffer[1024];
  LONG bytes = sizeof buffer;
  if (RegQueryValueW(key, subkey, buffer, &bytes) != ERROR_SUCCESS) return false;
  value->assign(buffer);
  return true;
}

int BareLoop(int* keys) {
  HKEY clsid = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, L"CLSID", 0, KEY_READ, &clsid) != ERROR_SUCCESS) return 0;
  int controls = 0;
  wchar_t name[256];
  std::wstring display, server, toolbox;
  DWORD index = 0;
  for (;; ++index) {
    DWORD length = 256;
    if (RegEnumKeyExW(clsid, index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS)
      break;
    std::wstring control = std::wstring(name, length) + L"\\Control";
    HKEY key = nullptr;
    if (RegOpenKeyExW(clsid, control.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) continue;
    RegCloseKey(key);
    if (RegOpenKeyExW(clsid, name, 0, KEY_READ, &key) != ERROR_SUCCESS) continue;
    ReadDefault(key, nullptr, &display);
    ReadDefault(key, L"InprocServer32", &server);
    ReadDefault(key, L"ToolboxBitmap32", &toolbox);
    RegCloseKey(key);
    ++controls;
  }
  RegCloseKey(clsid);
  *keys = static_cast<int>(index);
  return controls;
}

template <class Work>
double Time(Work&& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace
}  // namespace ocx

int main() {
  using namespace ocx;
  const std::wstring fixtures[] = {fixture::FixturePath(fixture::kOcxTestModule),
                                   fixture::FixturePath(fixture::kOcxNoEvtModule)};
  for (const std::wstring& path : fixtures) fixture::RegisterFixture(path);
  HMODULE resources = LoadLibraryExW((fixture::BinDirectory() + L"\\ocxwrap.exe").c_str(), nullptr,
                                     LOAD_LIBRARY_AS_DATAFILE);
  if (!resources) {
    std::printf("no ocxwrap.exe beside the benchmark: build it first\n");
    return 1;
  }
  {
    Win32Registry registry;
    Win32Modules modules;
    Win32ImageLists images(resources);
    CataloguePorts ports{registry, modules, images};
    std::vector<double> ours, bare;
    int keys = 0, controls = 0;
    std::size_t listed = 0;
    ReadCatalogue(ports);  // the registry and the picture files warm, as for the measured rounds
    for (int round = 0; round < kRounds; ++round) {
      bare.push_back(Time([&] { controls = BareLoop(&keys); }));
      ours.push_back(Time([&] { listed = ReadCatalogue(ports).entries.size(); }));
    }
    std::sort(ours.begin(), ours.end());
    std::sort(bare.begin(), bare.end());
    const double ratio = ours[kRounds / 2] / bare[kRounds / 2];
    std::printf(
        "Wine's registry, %d classes, %d controls (%zu listed): walk / least walk = %.2f "
        "(target <= 1.2) %s\n",
        keys, controls, listed, ratio, ratio <= 1.2 ? "ok" : "SLOW");
  }
  FreeLibrary(resources);
  for (const std::wstring& path : fixtures) fixture::UnregisterFixture(path);
  return 0;
}
