// Any bytes as a package file: loaded through the wizard on the headless
// platform with a small control registered, and scanned directly over a
// hand-made table with a conversion library that rewrites the text in place.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/wizard_dialog.h"
#include "package/host_lookup.h"
#include "package/package_format.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/type_builder.h"

namespace {

const char kClsid[] = "{A1B2C3D4-E5F6-4A7B-8C9D-0E1F2A3B4C5D}";

void AddRow(ocx::TranslationTable& table, ocx::MemberKind kind, const std::string& key,
            std::int32_t state) {
  ocx::TranslationKind& rows = table[kind];
  rows.keys.push_back(key);
  rows.names.push_back("");
  rows.descriptions.push_back("");
  rows.memberRefs.push_back(nullptr);
  rows.states.push_back(state);
}

void LoadThroughWizard(const std::string& bytes) {
  using namespace ocx;
  HeadlessPlatform p;
  p.registry.SetValue(RegistryRoot::CurrentUser, "Software\\Harlun\\Tolvan\\Install", "Path",
                      "C:\\Tolvan\\lib");
  p.modules.Add("C:\\Tolvan\\lib\\hzswap.qlb").textFunctions["HzSwap"] = [](char* text, int) {
    for (; *text; ++text)
      if (*text == 'Q') *text = '\0';  // the worst a converter can do in place
    return 1;
  };
  TypeBuilder types("GaugeLib");
  TypeNode& style = types.Enum("GaugeStyle").Constant("gsRound");
  TypeNode& gauge = types.Dispatch("_DGauge");
  gauge.Variable("Style", 1, style.Ref());
  gauge.Method("Reset", 2).Param("hard", VtType(VT_BOOL));
  gauge.Method("Blob", 3).Param("data", VtType(VT_UNKNOWN));
  TypeNode& events = types.Dispatch("_DGaugeEvents");
  events.Method("Changed", 1).Param("NewValue", VtType(VT_I4));
  TypeNode& cls = types.CoClass("Gauge")
                      .Implements(gauge, kImplTypeDefault)
                      .Implements(events, kImplTypeDefault | kImplTypeSource);
  types.RegisterControl(p.controls, kClsid, "Gauge Control", cls);

  WizardDialog dlg(p.platform);
  auto window = p.ui.Open(dlg);
  p.files.Put("C:\\in\\fuzz.opk", bytes);
  p.ui.QueueFile(std::string("C:\\in\\fuzz.opk"));
  dlg.LoadPackage();
  if (!dlg.component.clsid.empty()) {
    p.ui.QueueFile(std::string("C:\\out\\fuzz.opk"));
    dlg.SavePackage();
  }
}

void ScanDirectly(const std::string& bytes) {
  using namespace ocx;
  HeadlessRegistry registry;
  HeadlessModules modules;
  registry.SetValue(RegistryRoot::CurrentUser, "Software\\Harlun\\Tolvan\\Install", "Path",
                    "C:\\h");
  modules.Add("C:\\h\\hzswap.qlb").textFunctions["HzSwap"] = [](char* text, int) {
    for (; *text; ++text) *text = static_cast<char>(*text ^ 1);
    return 1;
  };
  ComponentInfo component;
  TranslationTable table;
  PackageScanHooks hooks;
  hooks.checkLanguage = [&](std::string& text, int code, std::string* message) {
    return CheckPackageLanguage(registry, modules, text, code, message);
  };
  hooks.loadControl = [&](const std::string& clsid) {
    table.Clear();
    if (clsid.size() % 7 == 3) return false;
    AddRow(table, MemberKind::Constant, "E.c", kOn);
    AddRow(table, MemberKind::Property, "_D.P", kUnsupported);
    AddRow(table, MemberKind::Property, "_D.P", kOn);  // a repeated key: the first wins
    AddRow(table, MemberKind::Event, "_E.Changed", kOn);
    AddRow(table, MemberKind::Event, "_E.Changed.v", kOn);
    AddRow(table, MemberKind::Method, "_D.M", kOn);
    return true;
  };
  hooks.resetComponent = [&] { table.Clear(); };
  std::string text = bytes;
  ScanPackage(text, component, table, hooks);
  for (const TranslationKind& kind : table.kinds)
    if (kind.names.size() != kind.keys.size() || kind.states.size() != kind.keys.size())
      __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  ScanDirectly(bytes);
  LoadThroughWizard(bytes);
  return 0;
}
