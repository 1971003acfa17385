/*
 * Records the latest change for each key and replays the record onto a set of entries. Set and
 * Remove both go through Of, which finds or creates the key's single record; Absorb replays
 * another record through the same two methods. The index maps a key to its position in the list,
 * so records are never erased singly, only all at once by Clear. ApplyTo builds a new result, and
 * ApplyIn edits in place where that gives the same one.
 */
#include "naming/memory_changes.h"

#include "naming/translation_memory.h"

namespace ocx {

MemoryChanges::Change& MemoryChanges::Of(std::string_view key) {
  auto [at, added] = index_.try_emplace(std::string(key), changes_.size());
  if (added) {
    try {
      changes_.push_back(Change{std::string(key), std::string(), std::string(), false});
    } catch (...) {
      // Without this the index would keep a position past the end of the list, and the next use of
      // the key would read there.
      index_.erase(at);
      throw;
    }
  }
  return changes_[at->second];
}

void MemoryChanges::Set(std::string_view key, std::string_view name, std::string_view description) {
  // Both texts are copied before anything changes: a failed allocation then leaves the record as
  // it was, and the swaps below cannot throw.
  std::string newName(name), newDescription(description);
  Change& change = Of(key);
  change.name.swap(newName);
  change.description.swap(newDescription);
  change.removed = false;
}

void MemoryChanges::Remove(std::string_view key) {
  Change& change = Of(key);
  change.name.clear();
  change.description.clear();
  // The record stays as a mark instead of being erased, since ApplyTo needs it to drop the key
  // from the base. A later Set revives it in its old place.
  change.removed = true;
}

void MemoryChanges::Absorb(const MemoryChanges& other) {
  for (const Change& change : other.changes_) {
    if (change.removed)
      Remove(change.key);
    else
      Set(change.key, change.name, change.description);
  }
}

void MemoryChanges::Clear() {
  changes_.clear();
  index_.clear();
}

void MemoryChanges::ApplyTo(const MemoryEntries& base, MemoryEntries& out) const {
  out.Reserve(static_cast<std::size_t>(base.Count()) + changes_.size());
  for (const MemoryEntry& entry : base) {
    if (changes_.empty()) {
      out.AddIfNew(entry.key, entry.name, entry.description);
      continue;
    }
    auto found = index_.find(std::string(entry.key));
    if (found == index_.end()) {
      out.AddIfNew(entry.key, entry.name, entry.description);
      continue;
    }
    const Change& change = changes_[found->second];
    if (!change.removed) out.AddIfNew(change.key, change.name, change.description);
  }
  // Adds the keys the base lacks; those placed above are passed over as no longer new. Base a, b,
  // c with b removed, c changed and d set gives a, c with its new texts, d.
  for (const Change& change : changes_)
    if (!change.removed) out.AddIfNew(change.key, change.name, change.description);
}

void MemoryChanges::ApplyIn(MemoryEntries& entries) const {
  // Merging replaces both texts of a key or appends it, as applying a
  // change does, for every change but a removal or one that empties both.
  for (const Change& change : changes_) {
    if (change.removed || (change.name.empty() && change.description.empty())) {
      MemoryEntries applied;
      // The result goes into a separate object because ApplyTo reads `entries` while it writes. It
      // covers all the changes at once, hence the return.
      ApplyTo(entries, applied);
      entries = std::move(applied);
      return;
    }
  }
  for (const Change& change : changes_) entries.Merge(change.key, change.name, change.description);
}

}  // namespace ocx
