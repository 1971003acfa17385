// Any bytes as a package file the installer looks at: its class id read
// from a headless file, then the file installed into a host folder that
// already holds a copy under another name.
#include <cstddef>
#include <cstdint>
#include <string>

#include "package/installer.h"
#include "fakes/headless_platform.h"

namespace {

struct AlwaysYes : ocx::InstallQuestions {
  ocx::InstallAnswer Ask(const ocx::InstallQuestion&) override { return ocx::InstallAnswer::Yes; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ocx;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  HeadlessPlatform p;
  p.files.Put("C:\\in\\fuzz.opk", bytes);
  std::string clsid = "stale";
  if (!ReadPackageClsid(p.files, p.system, "C:\\in\\fuzz.opk", &clsid)) __builtin_trap();
  // One line's value: no line end survives in it.
  if (clsid.find('\n') != std::string::npos) __builtin_trap();
  std::string again;
  ReadPackageClsid(p.files, p.system, "C:\\in\\fuzz.opk", &again);
  if (again != clsid) __builtin_trap();

  p.registry.SetValue(RegistryRoot::CurrentUser, "Software\\Harlun\\Tolvan\\Install", "Path",
                      "C:\\Tolvan\\lib");
  p.files.Put("C:\\Tolvan\\lib\\copy.opk", bytes);
  AlwaysYes questions;
  InstallPorts ports{p.registry, p.files, p.hostWindow, p.system};
  Outcome outcome = InstallPackage(ports, "C:\\in\\fuzz.opk", questions);
  // Installed exactly when the file names a control.
  if (outcome.ok() != !clsid.empty()) __builtin_trap();
  if (outcome.ok() && !p.files.Has("C:\\Tolvan\\lib\\fuzz.opk")) __builtin_trap();
  return 0;
}
