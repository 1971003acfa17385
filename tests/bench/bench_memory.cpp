// Loading, looking up in and saving a translation memory of many entries,
// each against a bare read, split and write of the same file, and how
// loading and saving grow from 25,000 to 100,000 entries. Prints ratios only.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/bench_timing.h"
#include "naming/translation_memory.h"
#include "fakes/headless_platform.h"

namespace {

using namespace ocx;

// Each figure is the best of five runs unless told otherwise, so a work item must be repeatable:
// whatever it fills outside itself has to be reset or overwritten on every run.
double Seconds(const std::function<void()>& work, int repeats = 5) {
  return BestSeconds(repeats, work);
}

// Odd entries get a two-line description and even ones an empty description, so both shapes are
// parsed. Entry 0 is "##Name0 = 名称0", an empty line and a blank line. Measure compares the saved
// file with these bytes, so the layout here must match what Save writes.
std::string MakeFile(int entries) {
  std::string out;
  for (int i = 0; i < entries; ++i) {
    std::string n = std::to_string(i);
    out += "##Name" + n + " = 名称" + n + "\r\n";
    out += (i % 2 ? "说明" + n + "\r\n第二行" : std::string()) + "\r\n\r\n";
  }
  return out;
}

struct Result {
  double load = 0, bareLoad = 0, lookup = 0, bareLookup = 0, save = 0, bareSave = 0;
};

// The steps depend on each other: Open fills the memory that the lookups and Save then use, and
// the file must still hold the generated bytes when the bare read runs.
Result Measure(int entries) {
  Result r;
  HeadlessPlatform p;
  TranslationMemory memory(p.files, p.system);
  const std::string path = "C:\\bench\\vextrin.log";
  const std::string bytes = MakeFile(entries);
  p.files.Put(path, bytes);

  r.load = Seconds([&] { memory.Open(path); });
  const MemoryEntries& loaded = memory.Entries();
  // Open has run five times on the same object by now, so this also catches entries piling up
  // across repeats.
  if (loaded.Count() != entries) std::abort();
  std::vector<std::string> keys;
  // A bare reading: the lines of the file as texts, split at the first '='.
  r.bareLoad = Seconds([&] {
    std::string text;
    p.files.ReadAll(path, &text);
    // The keys live outside the timed work, so without this each repeat would append another full
    // set.
    keys.clear();
    std::vector<std::string> values;
    std::size_t start = 0;
    for (std::size_t lf = text.find('\n'); lf != std::string::npos; lf = text.find('\n', start)) {
      std::string line = text.substr(start, lf - start);
      std::size_t eq = line.find('=');
      if (line.compare(0, 2, "##") == 0 && eq != std::string::npos) {
        // The split does no trimming: "##Name7 = ..." has its '=' at 8 and yields "Name7 " with
        // the space.
        keys.push_back(line.substr(2, eq - 2));
        values.push_back(line.substr(eq + 1));
      } else {
        values.push_back(line);
      }
      start = lf + 1;
    }
  });

  std::vector<std::string> wanted;
  // 7919 shares no factor with 25000 or 100000, so each name is asked for exactly once, in
  // scattered order (0, 7919, 15838, ...). The largest product, 99999 * 7919, still fits a 32-bit
  // int.
  for (int i = 0; i < entries; ++i) wanted.push_back("Name" + std::to_string((i * 7919) % entries));
  long found = 0;
  r.lookup = Seconds([&] {
    for (const std::string& key : wanted) {
      std::string name, description;
      memory.Suggest(key, &name, &description);
      found += !name.empty();
    }
  });
  std::unordered_map<std::string, int> bare;
  for (int i = 0; i < entries; ++i) bare.emplace(loaded.Entry(i).key, i);
  // Both texts are copied out, as the caller of Suggest receives them, so the ratio doesn't
  // compare copying with mere finding.
  r.bareLookup = Seconds([&] {
    for (const std::string& key : wanted) {
      auto it = bare.find(key);
      std::string name, description;
      if (it != bare.end()) {
        name = loaded.Entry(it->second).name;
        description = loaded.Entry(it->second).description;
      }
      found += !name.empty();
    }
  });
  if (found == 0) std::abort();

  r.save = Seconds([&] { memory.Save(); });
  // This has to come before the bare write, which replaces the same file.
  if (p.files.Get(path) != bytes) std::abort();
  r.bareSave = Seconds([&] {
    std::string out;
    for (const MemoryEntry& entry : loaded) {
      out += "##";
      out += entry.key;
      out += " = ";
      out += entry.name;
      out += "\r\n";
      out += entry.description;
      out += "\r\n\r\n";
    }
    p.files.ReplaceWith(path, out);
  });
  return r;
}

}  // namespace

int main() {
  Result small = Measure(25000);
  Result big = Measure(100000);
  std::printf("memory load, 100000 entries: %.2fx a bare read and split (target within 3)\n",
              big.load / big.bareLoad);
  std::printf("memory lookup, 100000 entries: %.2fx a bare hash lookup\n",
              big.lookup / big.bareLookup);
  std::printf("memory save, 100000 entries: %.2fx a bare write\n", big.save / big.bareSave);
  std::printf(
      "memory growth 25000 -> 100000 entries: load %.2fx, save %.2fx (linear is 4; "
      "the bare loop: read %.2fx, write %.2fx)\n",
      big.load / small.load, big.save / small.save, big.bareLoad / small.bareLoad,
      big.bareSave / small.bareSave);
  return 0;
}
