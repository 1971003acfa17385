// LoadControl on real COM: the largest classes of Wine's HTML type library,
// served by the stand-in, against a bare walk of the same type information
// through oleaut32 in the same run: creating the object, its short name,
// its class information and library documentation, and for the default and
// the event interface every function and variable description with all
// its names and its documentation string.
#include <windows.h>
#include <ocidl.h>
#include <oleauto.h>
#include <oleidl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "fixtures/register.h"
#include "naming/glossary.h"
#include "platform/win32/control_factory_win.h"
#include "platform/win32/file_win.h"
#include "platform/win32/system_win.h"
#include "platform/win32/text_win.h"
#include "typemodel/load_control.h"
#include "wine/tlb_standin.h"
#include "bench/bare_walk.h"

// Every allocation of this program is counted, so that the table can say
// how many one load makes.
namespace {
long allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++allocations;
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace ocx {
namespace {

// Rounds alternate between the two sides; each side's best round counts,
// as in the native benchmarks: on a shared machine the others only add.
constexpr int kRounds = 41;
constexpr int kLargest = 5;
// Composing is a tenth of a millisecond beside the rest: more rounds, so
// that the best of them holds still on a busy machine.
constexpr int kComposingRounds = 41;
// What a load may cost beside the bare walk: a tenth of a millisecond or
// two on loads the user waits for; the model's plainness is worth more.
constexpr double kTarget = 1.5;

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
  if (FAILED(OleInitialize(nullptr))) return 1;
  {
    fixture::ScopedStandIn standIn(fixture::SystemFile(L"mshtml.tlb"));
    if (FAILED(standIn.result())) {
      std::printf("the stand-in did not register for mshtml.tlb\n");
      return 1;
    }
    // The stand-in loads the library for every object it makes; held here,
    // oleaut32 keeps it parsed, so that both sides measure the walk and not
    // the parsing of the file (which took some 130 ms a creation).
    ITypeLib* held = nullptr;
    LoadTypeLibEx(fixture::SystemFile(L"mshtml.tlb").c_str(), REGKIND_NONE, &held);
    struct Candidate {
      std::string clsid;
      std::string name;
      CLSID id;
      int members;
    };
    std::vector<Candidate> all;
    for (const fixture::StandInClass& entry : standIn.classes()) {
      Candidate c{Narrow(entry.clsid), Narrow(entry.name), {}, 0};
      CLSIDFromString(entry.clsid.c_str(), &c.id);
      c.members = BareWalk(c.id);  // members of both interfaces
      all.push_back(c);
    }
    std::sort(all.begin(), all.end(),
              [](const Candidate& a, const Candidate& b) { return a.members > b.members; });
    if (all.size() > kLargest) all.resize(kLargest);

    Win32Controls controls;
    Win32Files files;
    Win32System system;
    // The glossary beside the program, with its word tables (composing) and
    // without them (its own entries only), for what composing costs.
    const std::string bin = Narrow(fixture::BinDirectory());
    Glossary composing(files, system), entriesOnly(files, system);
    composing.Open(bin + kGlossaryFileName);
    const std::wstring alone = fixture::BinDirectory() + L"glossary-without-words\\";
    CreateDirectoryW(alone.c_str(), nullptr);
    CopyFileW((fixture::BinDirectory() + L"glossary.txt").c_str(),
              (alone + L"glossary.txt").c_str(), FALSE);
    entriesOnly.Open(Narrow(alone) + kGlossaryFileName);
    if (composing.Composer().Empty() || !entriesOnly.Composer().Empty() ||
        entriesOnly.Entries().Count() != composing.Entries().Count())
      std::printf("the glossary or its word tables are missing beside the program\n");
    std::vector<double> composedRatios;
    double composingTotal = 0, entriesTotal = 0;
    std::printf(
        "class                       members  rows  allocations  load/bare-walk (target <= %.1f)\n",
        kTarget);
    double worst = 0;
    for (const Candidate& c : all) {
      std::vector<double> ours, bare;
      int rows = 0;
      long allocated = 0;
      for (int round = 0; round < kRounds; ++round) {
        bare.push_back(Time([&] { BareWalk(c.id); }));
        ours.push_back(Time([&] {
          const long before = allocations;
          LoadedControl loaded = LoadControl(ControlPorts{controls, files}, c.clsid, nullptr);
          rows = 0;
          for (const TranslationKind& kind : loaded.document.table) rows += kind.RowCount();
          allocated = allocations - before;
        }));
      }
      std::vector<double> withEntries, withComposing;
      // Both sides count their named rows, so that counting costs each the same.
      int composed = 0, named = 0;
      for (int round = 0; round < kComposingRounds; ++round) {
        withEntries.push_back(Time([&] {
          LoadedControl loaded =
              LoadControl(ControlPorts{controls, files}, c.clsid, nullptr, &entriesOnly);
          named = 0;
          for (const TranslationKind& kind : loaded.document.table)
            for (const TableRow& row : kind) named += !row.name.empty();
        }));
        withComposing.push_back(Time([&] {
          LoadedControl loaded =
              LoadControl(ControlPorts{controls, files}, c.clsid, nullptr, &composing);
          composed = 0;
          for (const TranslationKind& kind : loaded.document.table)
            for (const TableRow& row : kind) composed += !row.name.empty();
        }));
      }
      // Each side's best round, as for the walk above.
      const double composingTime = *std::min_element(withComposing.begin(), withComposing.end());
      const double entriesTime = *std::min_element(withEntries.begin(), withEntries.end());
      composedRatios.push_back(composingTime / entriesTime);
      composingTotal += composingTime;
      entriesTotal += entriesTime;
      std::printf(
          "%-26s composing: %d rows named (%d of them composed), %.2f ms, without word tables "
          "%.2f ms: %.3f\n",
          c.name.c_str(), composed, composed - named, 1000 * composingTime, 1000 * entriesTime,
          composedRatios.back());
      const double oursBest = *std::min_element(ours.begin(), ours.end());
      const double bareBest = *std::min_element(bare.begin(), bare.end());
      const double ratio = oursBest / bareBest;
      worst = std::max(worst, ratio);
      std::printf("%-26s %5d %6d %8ld     %.2f %s (%.2f ms against %.2f ms)\n", c.name.c_str(),
                  c.members, rows, allocated, ratio, ratio <= kTarget ? "ok" : "SLOW", 1000 * oursBest,
                  1000 * bareBest);
    }
    std::printf(
        "largest classes of mshtml.tlb: LoadControl / bare oleaut32 walk at most %.2f "
        "(target <= %.1f) %s\n",
        worst, kTarget, worst <= kTarget ? "ok" : "SLOW");
    const double composingWorst =
        composedRatios.empty() ? 0
                               : *std::max_element(composedRatios.begin(), composedRatios.end());
    const double composingAll = entriesTotal > 0 ? composingTotal / entriesTotal : 0;
    std::printf(
        "largest classes of mshtml.tlb: LoadControl with the glossary composing / with its "
        "entries only: all five %.3f, the worst class %.3f (target <= 1.10) %s\n",
        composingAll, composingWorst, composingAll <= 1.10 ? "ok" : "SLOW");
    // The copy made for the comparison goes again.
    DeleteFileW((alone + L"glossary.txt").c_str());
    RemoveDirectoryW(alone.c_str());
    if (held) held->Release();
  }
  OleUninitialize();
  return 0;
}
