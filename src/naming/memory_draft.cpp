/*
 * Keeps an editable copy of the memory's entries in a list, with a map from key to list position.
 * Editing never takes an entry out: removal sets a flag and setting texts clears it, so positions
 * and the map stay valid throughout. Merging goes through the same setter as a single edit. The
 * flags left behind are what is finally turned into a set of changes for the memory.
 */
#include "naming/memory_draft.h"

#include "text/gbk.h"

namespace ocx {

std::string MergeSummary(const MergeCount& count) {
  std::string text = "新增 " + std::to_string(count.added) + " 条，替换 " +
                     std::to_string(count.replaced) + " 条，不变 " +
                     std::to_string(count.unchanged) + " 条";
  if (count.empty > 0)
    text += "；" + std::to_string(count.empty) + " 行既无中文名称也无说明，未记入";
  return text;
}

MemoryDraft::MemoryDraft(const MemoryEntries& entries) {
  entries_.reserve(static_cast<std::size_t>(entries.Count()));
  for (const MemoryEntry& entry : entries) {
    // The size before the push is the position the entry is about to get, so the map must be
    // filled first.
    index_.emplace(std::string(entry.key), static_cast<int>(entries_.size()));
    entries_.push_back(DraftEntry{std::string(entry.key), std::string(entry.name),
                                  std::string(entry.description)});
  }
}

int MemoryDraft::LiveCount() const {
  int n = 0;
  for (const DraftEntry& entry : entries_) n += entry.removed ? 0 : 1;
  return n;
}

int MemoryDraft::Find(const std::string& key) const {
  auto found = index_.find(key);
  // The map still holds removed keys, so the flag decides here; Merge looks in the map directly to
  // bring such an entry back.
  if (found == index_.end() || entries_[static_cast<std::size_t>(found->second)].removed) return -1;
  return found->second;
}

std::vector<int> MemoryDraft::Search(const std::string& query) const {
  const std::string text = gbk::Trim(query);
  std::vector<int> found;
  for (int i = 0; i < Count(); ++i) {
    const DraftEntry& entry = entries_[static_cast<std::size_t>(i)];
    if (entry.removed) continue;
    if (gbk::ContainsText(entry.key, text, true) || gbk::ContainsText(entry.name, text, false) ||
        gbk::ContainsText(entry.description, text, false))
      found.push_back(i);
  }
  return found;
}

bool MemoryDraft::Set(int index, const std::string& name, const std::string& description) {
  DraftEntry& entry = entries_[static_cast<std::size_t>(index)];
  const std::string newName = gbk::Trim(name);
  const std::string newDescription = gbk::Trim(description);
  // A removed entry skips this shortcut, so setting even its old texts revives it and returns
  // true.
  if (!entry.removed && entry.name == newName && entry.description == newDescription) return false;
  entry.name = newName;
  entry.description = newDescription;
  entry.changed = true;
  entry.removed = false;
  return true;
}

void MemoryDraft::Remove(int index) {
  entries_[static_cast<std::size_t>(index)].removed = true;
}

MergeCount MemoryDraft::Merge(const std::vector<MemoryRecord>& records) {
  MergeCount count;
  for (const MemoryRecord& record : records) {
    // An absent description counts as empty here, so a two-column record without a name never
    // touches an existing entry.
    if (record.name.empty() && (!record.hasDescription || record.description.empty())) {
      ++count.empty;
      continue;
    }
    auto found = index_.find(record.key);
    if (found == index_.end()) {
      // The new key is findable at once, so later records of it go through Set. With a new key,
      // the texts x, y, y in turn count as one added, one replaced and one unchanged, and y stays.
      index_.emplace(record.key, Count());
      entries_.push_back(DraftEntry{record.key, record.name, record.description, true, false});
      ++count.added;
      continue;
    }
    const DraftEntry& entry = entries_[static_cast<std::size_t>(found->second)];
    // Read before Set clears the flag: an entry that comes back counts as added, not replaced.
    const bool wasRemoved = entry.removed;
    const std::string description = record.hasDescription ? record.description : entry.description;
    if (Set(found->second, record.name, description))
      ++(wasRemoved ? count.added : count.replaced);
    else
      ++count.unchanged;
  }
  return count;
}

bool MemoryDraft::Modified() const {
  for (const DraftEntry& entry : entries_)
    if (entry.changed || entry.removed) return true;
  return false;
}

MemoryChanges MemoryDraft::Changes() const {
  MemoryChanges changes;
  for (const DraftEntry& entry : entries_) {
    // An entry that came from the memory with both texts empty and was not edited is left alone;
    // only an edit that empties both removes it.
    if (entry.removed || (entry.changed && entry.name.empty() && entry.description.empty())) {
      changes.Remove(entry.key);
    } else if (entry.changed) {
      changes.Set(entry.key, entry.name, entry.description);
    }
  }
  return changes;
}

}  // namespace ocx
