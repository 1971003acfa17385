// A package file against the control registered now: which of its items the
// control still has, which it no longer has (the next save drops them) and
// which members the file lacks; and the file's items read without the
// control, for the translation memory.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "package/package_file.h"

namespace ocx {

struct KindComparison {
  int inFile = 0;                    // distinct keys of the file's items
  int matched = 0;                   // of those, the keys the control has
  std::vector<std::string> stale;    // keys the control no longer has, in file order
  std::vector<std::string> missing;  // the control's keys the file lacks, in row order
  int unnamed = 0;                   // rows of the result without a Chinese name
  int suggested = 0;                 // rows of the result with a proposed name
};

struct PackageComparison {
  std::array<KindComparison, kMemberKindCount> kinds;
  bool StaleOrMissing() const;
};

struct ComparedPackage {
  PackageReadResult read;        // as LoadPackageFile gives it
  PackageComparison comparison;  // meaningful when read.outcome is Done
};

// Loads the package as LoadPackageFile does, the control's rows first
// filled from `suggestions` and `fallback` (either may be null), and compares.
ComparedPackage LoadPackageCompared(const PackagePorts& ports, const std::string& path,
                                    const NameSuggestions* suggestions,
                                    const NameSuggestions* fallback = nullptr);

// What `check` prints of the comparison: the component, per kind the
// figures, then the keys of the stale and missing items, one a line ("\n"
// ends each). With `keyLimit` at most that many keys of each list are
// named, the rest counted.
std::string ComparisonReport(const Document& document, const PackageComparison& comparison,
                             std::size_t keyLimit = static_cast<std::size_t>(-1));

struct PackageItem {
  std::string key;
  std::string name;
  std::string description;
};

// The named items of a package file, the first of each key per kind, read
// with the reader's own line rules but without creating the control (it
// need not be registered). Failed with the reader's message. `loss` (may
// be null) gets what reading the file cost, as PackageReadResult's.
Outcome ReadPackageItems(const PackagePorts& ports, const std::string& path,
                         std::vector<PackageItem>* items, TextLoss* loss = nullptr);

}  // namespace ocx
