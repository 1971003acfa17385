// Saving and reading a package of many rows, each against a bare write and
// read of the same bytes, and how both grow from 5,000 to 20,000 rows.
// Prints ratios only; absolute times depend on the machine.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_timing.h"
#include "package/host_lookup.h"
#include "package/package_file.h"
#include "package/package_format.h"
#include "naming/translation_memory.h"
#include "fakes/headless_platform.h"

namespace {

using namespace ocx;

double Seconds(const std::function<void()>& work, int repeats = 5) {
  return BestSeconds(repeats, work);
}

const char kClsid[] = "{A1B2C3D4-E5F6-4A7B-8C9D-0E1F2A3B4C5D}";
const char kPath[] = "C:\\bench\\big.opk";

// `rows` rows spread over the four kinds, as a package file names them
// (`translated`) or as loading the control builds them (no texts, all on).
Document MakeDocument(int rows, bool translated) {
  Document document;
  document.component.clsid = kClsid;
  document.component.name = "大控件";
  for (int i = 0; i < rows; ++i) {
    std::string n = std::to_string(i);
    MemberKind kind = static_cast<MemberKind>(i % 4);
    // The table keeps its own copy of the key when the row is appended.
    std::string key;
    TableRow row;
    switch (kind) {
      case MemberKind::Constant:
        key = "Style.c" + n;
        row = TableRow{key, "常量" + n, "", nullptr, kOn};
        break;
      case MemberKind::Property:
        key = "_DBig.Prop" + n;
        row = TableRow{key, "属性" + n, "说明" + n, nullptr, kOn};
        break;
      case MemberKind::Event:
        key = "_DBigEvents.Event" + n;
        row = TableRow{key, "事件" + n, "说明\r\n第二行", nullptr, kOn};
        break;
      default:
        key = "_DBig.Method" + n;
        row = TableRow{key, "方法" + n, "说明" + n, nullptr, kOn};
        break;
    }
    TranslationKind& to = document.table[kind];
    if (translated) {
      row.state = (to.RowCount() + 1) % 3 ? kOn : kOff;
    } else {
      row.name.clear();
      row.description.clear();
    }
    to.Append(std::move(row));
  }
  return document;
}

struct Result {
  double save = 0, saveWithMemory = 0, bareWrite = 0, load = 0, bareRead = 0;
};

Result Measure(int rows) {
  Result r;
  HeadlessPlatform p;
  const Document document = MakeDocument(rows, true);

  r.save = Seconds([&] {
    if (!p.files.ReplaceWith(kPath, WritePackageText(document.component, document.table)))
      std::abort();
  });
  // As the wizard saves: a memory that learns every row's texts too.
  r.saveWithMemory = Seconds([&] {
    TranslationMemory memory(p.files, p.system);
    if (!SavePackageFile(p.files, kPath, document, &memory).ok()) std::abort();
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

  PackageReadHooks hooks;
  hooks.checkLanguage = [&](std::string& text, int code, std::string* message) {
    return CheckPackageLanguage(p.registry, p.modules, text, code, message);
  };
  hooks.loadControl = [&](const std::string&) {
    return LoadedControl{Outcome::Done(), MakeDocument(rows, false)};
  };
  r.load = Seconds([&] {
    std::string text;
    p.files.ReadAll(kPath, &text);
    PackageReadResult read = ReadPackageText(std::move(text), hooks);
    const TranslationKind& properties = read.document.table[MemberKind::Property];
    if (!read.outcome.ok() || properties.Row(properties.RowCount() - 1).name.empty()) std::abort();
  });
  // The same control load, then a plain read and split of the lines.
  r.bareRead = Seconds([&] {
    LoadedControl loaded = hooks.loadControl(kClsid);
    std::string text;
    p.files.ReadAll(kPath, &text);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t lf = text.find('\n'); lf != std::string::npos; lf = text.find('\n', start)) {
      lines.push_back(text.substr(start, lf - start));
      start = lf + 1;
    }
    if (lines.size() < static_cast<std::size_t>(rows) || !loaded.document.Loaded()) std::abort();
  });
  return r;
}

}  // namespace

int main() {
  Result small = Measure(5000);
  Result big = Measure(20000);
  std::printf("package save, 20000 rows: %.2fx a bare write of the same bytes\n",
              big.save / big.bareWrite);
  const double withMemory = big.saveWithMemory / big.bareWrite;
  std::printf(
      "package save with the memory learning each row, 20000 rows: %.2fx a bare write "
      "(target <= 3) %s\n",
      withMemory, withMemory <= 3 ? "ok" : "SLOW");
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
