// Any bytes as a package file: loaded through the wizard on the headless
// platform with a small control registered, and read directly with a
// conversion library that rewrites the text in place, over the rows the
// type builder's control gives or, for any other class id, a hand-made
// document that repeats a key.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/wizard_dialog.h"
#include "package/host_lookup.h"
#include "package/package_format.h"
#include "fakes/headless_platform.h"
#include "fakes/type_builder.h"
#include "typemodel/load_control.h"

namespace {

const char kClsid[] = "{A1B2C3D4-E5F6-4A7B-8C9D-0E1F2A3B4C5D}";

void AddRow(ocx::Document& document, ocx::MemberKind kind, const std::string& key,
            ocx::ItemState state) {
  document.table[kind].Append(ocx::TableRow{key, "", "", nullptr, state});
}

// The small control: the enumeration GaugeStyle used by the property Style,
// the methods Reset (with a parameter) and Blob (whose type the host cannot
// use) and the event Changed with its parameter.
void RegisterGauge(ocx::TypeBuilder& types, ocx::HeadlessControls& controls) {
  using namespace ocx;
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
  types.RegisterControl(controls, kClsid, "Gauge Control", cls);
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
  RegisterGauge(types, p.controls);

  WizardDialog dlg(p.platform);
  auto window = p.ui.Open(dlg);
  p.files.Put("C:\\in\\fuzz.opk", bytes);
  p.ui.QueueFile(std::string("C:\\in\\fuzz.opk"));
  dlg.LoadPackage();
  if (dlg.CurrentDocument().Loaded()) {
    p.ui.QueueFile(std::string("C:\\out\\fuzz.opk"));
    dlg.SavePackage();
  }
}

void ReadDirectly(const std::string& bytes) {
  using namespace ocx;
  HeadlessRegistry registry;
  HeadlessModules modules;
  HeadlessControls controls;
  HeadlessFiles files;
  registry.SetValue(RegistryRoot::CurrentUser, "Software\\Harlun\\Tolvan\\Install", "Path",
                    "C:\\h");
  modules.Add("C:\\h\\hzswap.qlb").textFunctions["HzSwap"] = [](char* text, int) {
    for (; *text; ++text) *text = static_cast<char>(*text ^ 1);
    return 1;
  };
  TypeBuilder types("GaugeLib");
  RegisterGauge(types, controls);
  PackageReadHooks hooks;
  hooks.checkLanguage = [&](std::string& text, int code, std::string* message) {
    return CheckPackageLanguage(registry, modules, text, code, message);
  };
  hooks.loadControl = [&](const std::string& clsid) {
    LoadedControl loaded = LoadControl(ControlPorts{controls, files}, clsid, nullptr);
    if (loaded.outcome.ok() || clsid.size() % 7 == 3) return loaded;
    loaded.outcome = Outcome::Done();
    loaded.document.component.clsid = clsid;
    AddRow(loaded.document, MemberKind::Constant, "E.c", kOn);
    AddRow(loaded.document, MemberKind::Property, "_D.P", kUnsupported);
    AddRow(loaded.document, MemberKind::Property, "_D.P", kOn);  // a repeated key: the first wins
    AddRow(loaded.document, MemberKind::Event, "_E.Changed", kOn);
    AddRow(loaded.document, MemberKind::Event, "_E.Changed.v", kOn);
    AddRow(loaded.document, MemberKind::Method, "_D.M", kOn);
    return loaded;
  };
  PackageReadResult read = ReadPackageText(bytes, hooks);
  if (read.loadFailed && !read.outcome.failed()) __builtin_trap();
  int rows = 0;
  for (const TranslationKind& kind : read.document.table)
    for (int r = 0; r < kind.RowCount(); ++r) {
      ++rows;
      int first = kind.FindRow(kind.Row(r).key);
      if (first < 0 || first > r || kind.Row(first).key != kind.Row(r).key) __builtin_trap();
    }
  // A failed read leaves nothing behind; a good one has its control.
  if (read.outcome.failed() && (read.document.Loaded() || rows != 0)) __builtin_trap();
  if (read.outcome.ok() && !read.document.Loaded()) __builtin_trap();
  // What was read writes out whole.
  if (read.outcome.ok() && WritePackageText(read.document.component, read.document.table).empty())
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  ReadDirectly(bytes);
  LoadThroughWizard(bytes);
  return 0;
}
