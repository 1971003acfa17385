// Translations remembered across controls: entries with unique keys, in
// insertion order, kept in the memory file ("vextrin.log"), read when the
// program starts, fed by every saved package, written back at exit.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/file_port.h"
#include "typemodel/load_control.h"

namespace ocx {

struct MemoryEntry {
  std::string key;  // never changes once the entry is in a list: the index views it
  std::string name;
  std::string description;
};

// The entries of a memory file in list order, with an index of the keys so
// that loading and looking up stay linear in the number of entries.
class MemoryEntries {
 public:
  MemoryEntries() = default;
  MemoryEntries(MemoryEntries&&) = default;
  MemoryEntries& operator=(MemoryEntries&&) = default;
  MemoryEntries(const MemoryEntries&) = delete;
  MemoryEntries& operator=(const MemoryEntries&) = delete;

  int Count() const { return static_cast<int>(entries_.size()); }
  const MemoryEntry& Entry(int index) const { return entries_[static_cast<std::size_t>(index)]; }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  // Index of the entry with exactly this key (byte for byte), or -1.
  int Find(std::string_view key) const {
    auto found = index_.find(key);
    return found == index_.end() ? -1 : found->second;
  }
  // Appends an entry unless its key is there already (the first one wins).
  bool AddIfNew(const std::string& key, const std::string& name, const std::string& description);
  // Replaces the entry of that key, or appends one; nothing when the name
  // and the description are both empty.
  void Merge(const std::string& key, const std::string& name, const std::string& description);
  void Clear() {
    index_.clear();
    entries_.clear();
  }

 private:
  std::deque<MemoryEntry> entries_;
  std::unordered_map<std::string_view, int> index_;
};

// Reads a memory file's text (any bytes), keeping the first of equal keys.
void ParseMemoryText(std::string text, MemoryEntries& entries);
// The memory file's bytes for the entries in list order.
std::string WriteMemoryText(const MemoryEntries& entries);

// The memory of one run of the program. Failures are silent: the memory is
// a convenience, never in the user's way.
class TranslationMemory : public NameSuggestions {
 public:
  explicit TranslationMemory(FileSystemPort& files) : files_(files) {}

  // Reads the file at `path`, which Save writes back.
  void Open(const std::string& path);
  // Writes the entries back, without wiping what a file that could not be
  // read at start-up holds; false when nothing could be written.
  bool Save();
  // What a saved package teaches: the name and description of a short key.
  void Remember(const std::string& key, const std::string& name, const std::string& description);

  bool Suggest(const std::string& shortKey, std::string* name,
               std::string* description) const override;

  const std::string& Path() const { return path_; }
  const MemoryEntries& Entries() const { return entries_; }

 private:
  FileSystemPort& files_;
  std::string path_;
  MemoryEntries entries_;
  // Whether the file existed but could not be read at start-up, and what
  // this run remembered since then; together they let the file be written
  // back at exit without wiping the entries it holds.
  bool fileUnreadable_ = false;
  std::vector<MemoryEntry> rememberedThisRun_;
};

}  // namespace ocx
