// Saving and reading a package of many rows, each against a bare write and
// read of the same bytes, and how both grow from 5,000 to 20,000 rows.
// Prints ratios only; absolute times depend on the machine.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/wizard_dialog.h"
#include "bench/bench_timing.h"
#include "package/host_lookup.h"
#include "package/package_format.h"
#include "platform/headless/headless_platform.h"

namespace {

using namespace ocx;

double Seconds(const std::function<void()>& work, int repeats = 5) {
  return BestSeconds(repeats, work);
}

const char kClsid[] = "{A1B2C3D4-E5F6-4A7B-8C9D-0E1F2A3B4C5D}";
const char kPath[] = "C:\\bench\\big.opk";

void AddRow(TranslationTable& table, MemberKind kind, const std::string& key,
            const std::string& name, const std::string& description) {
  TranslationKind& rows = table[kind];
  rows.keys.push_back(key);
  rows.names.push_back(name);
  rows.descriptions.push_back(description);
  rows.memberRefs.push_back(nullptr);
  rows.states.push_back(rows.keys.size() % 3 ? kOn : kOff);
}

// `rows` rows spread over the four kinds, method rows with a parameter each.
TranslationTable MakeTable(int rows) {
  TranslationTable table;
  for (int i = 0; i < rows; ++i) {
    std::string n = std::to_string(i);
    switch (i % 4) {
      case 0:
        AddRow(table, MemberKind::Constant, "Style.c" + n, "常量" + n, "");
        break;
      case 1:
        AddRow(table, MemberKind::Property, "_DBig.Prop" + n, "属性" + n, "说明" + n);
        break;
      case 2:
        AddRow(table, MemberKind::Event, "_DBigEvents.Event" + n, "事件" + n, "说明\r\n第二行");
        break;
      default:
        AddRow(table, MemberKind::Method, "_DBig.Method" + n, "方法" + n, "说明" + n);
        break;
    }
  }
  return table;
}

struct Result {
  double save = 0, bareWrite = 0, load = 0, bareRead = 0;
};

Result Measure(int rows) {
  Result r;
  HeadlessPlatform p;
  WizardDialog dlg(p.platform);
  auto window = p.ui.Open(dlg);
  dlg.component.clsid = kClsid;
  dlg.component.name = "大控件";
  dlg.table = MakeTable(rows);
  TranslationTable fresh = dlg.table;
  for (TranslationKind& kind : fresh.kinds)
    for (std::size_t i = 0; i < kind.keys.size(); ++i) {
      kind.names[i].clear();
      kind.descriptions[i].clear();
      kind.states[i] = kOn;
    }

  r.save = Seconds([&] {
    dlg.memory.Clear();
    p.ui.QueueFile(std::string(kPath));
    if (!dlg.SavePackage()) std::abort();
  });
  const std::string bytes = p.files.Get(kPath);
  r.bareWrite = Seconds([&] {
    std::string out;
    std::size_t start = 0;
    for (std::size_t lf = bytes.find('\n'); lf != std::string::npos; lf = bytes.find('\n', start)) {
      out.append(bytes, start, lf + 1 - start);
      start = lf + 1;
    }
    p.files.ReplaceWith(kPath, out);
  });

  ComponentInfo component;
  TranslationTable table;
  PackageScanHooks hooks;
  hooks.checkLanguage = [&](std::string& text, int code, std::string* message) {
    return CheckPackageLanguage(p.registry, p.modules, text, code, message);
  };
  hooks.loadControl = [&](const std::string&) {
    table = fresh;
    return true;
  };
  hooks.resetComponent = [&] { table.Clear(); };
  r.load = Seconds([&] {
    std::string text;
    p.files.ReadAll(kPath, &text);
    PackageScanResult scan = ScanPackage(text, component, table, hooks);
    if (!scan.error.empty() || table.kinds[1].names.back().empty()) std::abort();
  });
  // The same control load, then a plain read and split of the lines.
  r.bareRead = Seconds([&] {
    table = fresh;
    std::string text;
    p.files.ReadAll(kPath, &text);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t lf = text.find('\n'); lf != std::string::npos; lf = text.find('\n', start)) {
      lines.push_back(text.substr(start, lf - start));
      start = lf + 1;
    }
    if (lines.size() < static_cast<std::size_t>(rows)) std::abort();
  });
  return r;
}

}  // namespace

int main() {
  Result small = Measure(5000);
  Result big = Measure(20000);
  std::printf("package save, 20000 rows: %.2fx a bare write of the same bytes\n",
              big.save / big.bareWrite);
  std::printf("package load, 20000 rows: %.2fx a bare read and split of the same bytes\n",
              big.load / big.bareRead);
  double saveGrowth = big.save / small.save;
  double loadGrowth = big.load / small.load;
  std::printf(
      "package growth 5000 -> 20000 rows: save %.2fx, load %.2fx (linear is 4, target under 5; "
      "the bare loop: write %.2fx, read %.2fx)\n",
      saveGrowth, loadGrowth, big.bareWrite / small.bareWrite, big.bareRead / small.bareRead);
  return 0;
}
