// Translations remembered across controls: three parallel lists, keys
// unique, in insertion order, with an index of the keys so that loading and
// looking up stay linear in the number of entries.
#pragma once

#include <string>
#include <vector>

#include "text/key_index.h"

namespace ocx {

struct TranslationMemory {
  std::vector<std::string> keys;
  std::vector<std::string> names;
  std::vector<std::string> descriptions;

  // Index of the entry with exactly this key (byte for byte), or -1.
  int Find(const std::string& key) const;
  int Count() const { return static_cast<int>(keys.size()); }
  void Clear();
  // Appends an entry unless its key is there already (the first one wins).
  bool AddIfNew(const std::string& key, const std::string& name, const std::string& description);
  // Replaces the entry of that key, or appends one; nothing when the name
  // and the description are both empty.
  void Merge(const std::string& key, const std::string& name, const std::string& description);

  // Whether the memory file existed but could not be read at start-up, and
  // what this run remembered since then; together they let the file be
  // written back at exit without wiping the entries it holds.
  bool fileUnreadable = false;
  struct Entry {
    std::string key;
    std::string name;
    std::string description;
  };
  std::vector<Entry> rememberedThisRun;

 private:
  mutable KeyIndex index_;
};

// Reads a memory file's text (any bytes) into `memory`, keeping the first
// of equal keys.
void ParseMemoryText(std::string& text, TranslationMemory& memory);
// The memory file's bytes for the entries in list order.
std::string WriteMemoryText(const TranslationMemory& memory);

}  // namespace ocx
