// The translation memory as the user browses and mends it: a copy of its
// entries that is searched, renamed, emptied of entries and merged with a
// spreadsheet's records, and that changes the memory itself only when it is
// applied, which the console does at once and the window when the user
// confirms.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "naming/memory_changes.h"
#include "naming/translation_memory.h"

namespace ocx {

// One record of a spreadsheet file: `hasDescription` is false when the
// record has no third field at all (a file of two columns), so that the
// entry keeps its description.
struct MemoryRecord {
  std::string key;
  std::string name;
  std::string description;
  bool hasDescription = true;
};

struct DraftEntry {
  std::string key;
  std::string name;
  std::string description;
  bool changed = false;  // added, renamed or described anew in the draft
  bool removed = false;
};

// What merging records did: entries added, entries whose texts changed,
// records that changed nothing, and records with neither a name nor a
// description, which the memory ignores as a save does.
struct MergeCount {
  int added = 0;
  int replaced = 0;
  int unchanged = 0;
  int empty = 0;
};
// "新增 1 条，替换 2 条，不变 3 条" and, when there were any, the empty ones.
std::string MergeSummary(const MergeCount& count);

class MemoryDraft {
 public:
  MemoryDraft() = default;
  explicit MemoryDraft(const MemoryEntries& entries);

  // Every entry the draft has held, in list order, the removed ones too:
  // an index stays the same entry for the draft's life.
  int Count() const { return static_cast<int>(entries_.size()); }
  const DraftEntry& Entry(int index) const { return entries_[static_cast<std::size_t>(index)]; }
  // Entries not removed.
  int LiveCount() const;
  // The entry of exactly this key that is not removed, or -1.
  int Find(const std::string& key) const;
  // The entries not removed whose key contains `query` (ASCII case aside),
  // or whose name or description contains it; all of them for an empty one.
  std::vector<int> Search(const std::string& query) const;

  // Gives the entry these texts (trimmed); true when that changed them.
  bool Set(int index, const std::string& name, const std::string& description);
  void Remove(int index);
  // Each record in turn as a save remembers an item: a key's entry takes
  // both texts (its own description where the record has none), a new key
  // is added at the end, a removed one comes back; a later record of a key
  // wins.
  MergeCount Merge(const std::vector<MemoryRecord>& records);

  // Whether applying would change the memory.
  bool Modified() const;
  // What applying changes: changed entries get their texts, removed ones
  // and ones the user left with neither a name nor a description go.
  MemoryChanges Changes() const;
  // The changes into the memory, in effect at once; its next save merges
  // them into the file as it is then.
  void ApplyTo(TranslationMemory& memory) const { memory.Apply(Changes()); }

 private:
  std::vector<DraftEntry> entries_;
  std::unordered_map<std::string, int> index_;  // key -> entry, removed ones too
};

}  // namespace ocx
