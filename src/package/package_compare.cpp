/*
 * Measures a package file against the control it names, and lists a file's items without needing
 * that control. Both readers pass an item hook to the package reader and keep the first of equal
 * keys within a member kind. For a comparison, matched and stale keys are sorted out while the
 * file is read, and missing ones are found afterwards from the finished table.
 */
#include "package/package_compare.h"

#include <unordered_set>

namespace ocx {

// Rows that are unnamed or only have a proposed name do not count here.
bool PackageComparison::StaleOrMissing() const {
  for (const KindComparison& kind : kinds)
    if (!kind.stale.empty() || !kind.missing.empty()) return true;
  return false;
}

ComparedPackage LoadPackageCompared(const PackagePorts& ports, const std::string& path,
                                    const NameSuggestions* suggestions,
                                    const NameSuggestions* fallback) {
  ComparedPackage result;
  // One set per kind, so a property and a method with the same key are two items.
  std::array<std::unordered_set<std::string>, kMemberKindCount> seen;
  auto onItem = [&](MemberKind kind, const std::string& key, const std::string&, const std::string&,
                    ItemState, bool matched) {
    std::size_t k = static_cast<std::size_t>(kind);
    if (!seen[k].insert(key).second) return;  // an equal key later in the file adds nothing
    KindComparison& compared = result.comparison.kinds[k];
    // inFile stays equal to matched plus the size of stale: items A, A, B against a control that
    // has only A give 2, 1 and 1.
    ++compared.inFile;
    if (matched)
      ++compared.matched;
    else
      compared.stale.push_back(key);
  };
  result.read = LoadPackageFile(ports, path, suggestions, fallback, onItem);
  // A read can fail after items were counted, for instance at a second LANG line, so the figures
  // may be partial here.
  if (!result.read.outcome.ok()) return result;
  // The file's items are already laid over this table, so unnamed and suggested describe the
  // merged rows, not the control as it was loaded.
  const TranslationTable& table = result.read.document.table;
  for (int k = 0; k < kMemberKindCount; ++k) {
    KindComparison& compared = result.comparison.kinds[static_cast<std::size_t>(k)];
    for (const TableRow& row : table[static_cast<MemberKind>(k)]) {
      std::string key(row.key);
      if (!seen[static_cast<std::size_t>(k)].count(key)) compared.missing.push_back(std::move(key));
      if (row.name.empty()) ++compared.unnamed;
      if (row.suggested) ++compared.suggested;
    }
  }
  return result;
}

std::string ComparisonReport(const Document& document, const PackageComparison& comparison,
                             std::size_t keyLimit) {
  std::string text = "组件：" + document.component.name + "  " + document.component.clsid + "\n";
  auto keys = [&text, keyLimit](const char* what, const std::vector<std::string>& list) {
    for (std::size_t i = 0; i < list.size() && i < keyLimit; ++i)
      text += std::string("  ") + what + " " + list[i] + "\n";
    // With a limit of 2 and five keys, two are named and this line counts the other 3; a limit of
    // 0 leaves only the count.
    if (list.size() > keyLimit)
      text += "  ……另有" + std::string(what) + " " + std::to_string(list.size() - keyLimit) +
              " 项\n";
  };
  for (int k = 0; k < kMemberKindCount; ++k) {
    const KindComparison& kind = comparison.kinds[static_cast<std::size_t>(k)];
    text += std::string(MemberKindName(static_cast<MemberKind>(k))) + "：文件中 " +
            std::to_string(kind.inFile) + " 项，匹配 " + std::to_string(kind.matched) +
            " 项，过期 " + std::to_string(kind.stale.size()) + " 项，缺少 " +
            std::to_string(kind.missing.size()) + " 项，无中文名 " +
            std::to_string(kind.unnamed) + " 项\n";
    keys("过期", kind.stale);
    keys("缺少", kind.missing);
  }
  return text;
}

Outcome ReadPackageItems(const PackagePorts& ports, const std::string& path,
                         std::vector<PackageItem>* items, TextLoss* loss) {
  items->clear();
  std::array<std::unordered_set<std::string>, kMemberKindCount> seen;
  // A document that only carries the class id: the reader takes the items
  // of a named control, and none of them matches a row.
  auto nameOnly = [](const std::string& clsid) {
    LoadedControl named;
    named.document.component.clsid = clsid;
    return named;
  };
  auto onItem = [&](MemberKind kind, const std::string& key, const std::string& name,
                    const std::string& description, ItemState, bool) {
    // All kinds share one list in file order and the kind is not recorded, so a key used under two
    // kinds appears twice.
    if (seen[static_cast<std::size_t>(kind)].insert(key).second)
      items->push_back({key, name, description});
  };
  PackageReadResult read = ReadPackageFile(ports, path, nameOnly, onItem);
  // Items gathered before a failure are dropped, while the loss is still handed over below.
  if (!read.outcome.ok()) items->clear();
  if (loss) *loss = read.loss;
  return read.outcome;
}

}  // namespace ocx
