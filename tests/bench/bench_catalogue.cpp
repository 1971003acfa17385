// The catalogue walk against a bare loop over the same keys: enumerate
// every key under CLSID and read its default value. 10,000 classes, 300 of
// them controls (a third with a toolbox picture). The in-memory registry
// always; the Windows build also measures the real registry, in a
// throwaway key under HKEY_CURRENT_USER that it removes afterwards.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/wizard_dialog.h"
#include "fakes/headless_platform.h"
#include "resources/resource_ids.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/win32/image_list_win.h"
#include "platform/win32/module_win.h"
#include "platform/win32/registry_win.h"
#include "platform/win32/text_win.h"
#endif

namespace ocx {
namespace {

constexpr int kClasses = 10000;
constexpr int kControls = 300;
constexpr int kRounds = 11;

std::string ClsidOf(int i) {
  char text[64];
  std::snprintf(text, sizeof text, "{%08X-0000-4000-8000-%012X}", 0x10000000u + i, i);
  return text;
}
constexpr int kStride = kClasses / kControls;
bool IsControl(int i) {
  return i % kStride == 0 && i / kStride < kControls;
}
bool HasPicture(int i) {
  return IsControl(i) && (i / kStride) % 3 == 0;
}

// The work every walk must do at least: every name, every default value.
int BareLoop(RegistryPort& registry) {
  RegistryKey clsid = registry.OpenKey(RegistryRoot::ClassesRoot, 0, "CLSID");
  int named = 0;
  std::string name, value;
  for (std::uint32_t i = 0; registry.EnumKey(clsid, i, &name); ++i)
    if (registry.QueryDefaultValue(clsid, name, &value) && !value.empty()) ++named;
  registry.CloseKey(clsid);
  return named;
}

double Seconds(const std::function<void()>& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Median of alternating rounds, so both sides see the same machine state.
double MeasureRatio(const char* label, WizardDialog& wizard, RegistryPort& registry) {
  std::vector<double> ours, bare;
  int named = 0;
  for (int round = 0; round < kRounds; ++round) {
    bare.push_back(Seconds([&] { named = BareLoop(registry); }));
    ours.push_back(Seconds([&] { wizard.RefreshCatalogue(); }));
  }
  std::sort(ours.begin(), ours.end());
  std::sort(bare.begin(), bare.end());
  double ratio = ours[kRounds / 2] / bare[kRounds / 2];
  std::printf(
      "%-22s %d keys read, %zu controls listed: walk / bare loop = %.2f (target <= 1.5) %s\n",
      label, named, wizard.CatalogueEntries().entries.size(), ratio, ratio <= 1.5 ? "ok" : "SLOW");
  return ratio;
}

void FillInMemory(HeadlessPlatform& p) {
  p.modules.Add("C:\\Controls\\pictures.ocx").bitmaps[1] = {};
  for (int i = 0; i < kClasses; ++i) {
    std::string key = "CLSID\\" + ClsidOf(i);
    p.registry.SetDefault(RegistryRoot::ClassesRoot, key, "Class number " + std::to_string(i));
    p.registry.SetDefault(RegistryRoot::ClassesRoot, key + "\\InprocServer32",
                          "C:\\Windows\\System32\\server" + std::to_string(i) + ".dll");
    if (!IsControl(i)) continue;
    p.registry.CreateKey(RegistryRoot::ClassesRoot, key + "\\Control");
    if (HasPicture(i))
      p.registry.SetDefault(RegistryRoot::ClassesRoot, key + "\\ToolboxBitmap32",
                            "C:\\Controls\\pictures.ocx, 1");
  }
}

#ifdef _WIN32
const wchar_t kScratch[] = L"Software\\ocxwrap-bench-catalogue";

// The real registry with HKEY_CLASSES_ROOT\CLSID moved into the scratch key,
// so the benchmark never writes among the machine's own classes.
class ScratchRegistry : public Win32Registry {
 public:
  RegistryKey OpenKey(RegistryRoot root, RegistryKey parent, const std::string& path) override {
    if (root == RegistryRoot::ClassesRoot && parent == 0)
      return Win32Registry::OpenKey(RegistryRoot::CurrentUser, 0, Narrow(kScratch) + "\\" + path);
    return Win32Registry::OpenKey(root, parent, path);
  }
};

void SetDefault(HKEY root, const std::wstring& path, const std::wstring& value) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return;
  if (!value.empty())
    RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
}

std::wstring BesideUs(const wchar_t* name) {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring path(self);
  return path.substr(0, path.rfind(L'\\') + 1) + name;
}

void MeasureRealRegistry() {
  RegDeleteTreeW(HKEY_CURRENT_USER, kScratch);
  HKEY scratch = nullptr;
  RegCreateKeyExW(HKEY_CURRENT_USER, kScratch, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &scratch,
                  nullptr);
  // Pictures from the fixture control when it lies beside us, as a real
  // control's would be read.
  std::wstring pictures = BesideUs(L"ocxtest.ocx");
  for (int i = 0; i < kClasses; ++i) {
    std::wstring key = L"CLSID\\" + Widen(ClsidOf(i));
    SetDefault(scratch, key, L"Class number " + std::to_wstring(i));
    SetDefault(scratch, key + L"\\InprocServer32",
               L"C:\\windows\\system32\\server" + std::to_wstring(i) + L".dll");
    if (!IsControl(i)) continue;
    SetDefault(scratch, key + L"\\Control", L"");
    if (HasPicture(i)) SetDefault(scratch, key + L"\\ToolboxBitmap32", L"\"" + pictures + L"\", 1");
  }
  RegCloseKey(scratch);

  HMODULE resources =
      LoadLibraryExW(BesideUs(L"ocxwrap.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  {
    HeadlessPlatform p;
    ScratchRegistry registry;
    Win32Modules modules;
    Win32ImageLists win32Images(resources ? resources : GetModuleHandleW(nullptr));
    // Without the program's resources there is no built-in picture to start
    // a real list with; the in-memory lists stand in then.
    ImageListPort& images = resources ? static_cast<ImageListPort&>(win32Images) : p.images;
    Platform platform{p.ui,   p.system, p.controls, registry,    modules,
                      images, p.files,  p.shell,    p.hostWindow};
    WizardDialog wizard(platform);
    auto window = p.ui.Open(wizard);
    MeasureRatio(resources ? "real registry:" : "real registry (no exe):", wizard, registry);
  }
  if (resources) FreeLibrary(resources);
  RegDeleteTreeW(HKEY_CURRENT_USER, kScratch);
}
#endif

}  // namespace
}  // namespace ocx

int main() {
  using namespace ocx;
  {
    HeadlessPlatform p;
    FillInMemory(p);
    WizardDialog wizard(p.platform);
    auto window = p.ui.Open(wizard);
    MeasureRatio("in-memory registry:", wizard, p.registry);
  }
#ifdef _WIN32
  MeasureRealRegistry();
#endif
  return 0;
}
