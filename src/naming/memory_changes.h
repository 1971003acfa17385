// What one run of the program changed in the translation memory: the texts
// it gave to keys and the keys it removed. Saving applies them to the file
// as it is on disk at that moment, so that what other programs wrote to it
// meanwhile stays; where both changed a key, the later save wins.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ocx {

class MemoryEntries;

class MemoryChanges {
 public:
  // The key's entry gets these texts (it is added where there is none). A
  // later change of a key replaces an earlier one.
  void Set(std::string_view key, std::string_view name, std::string_view description);
  // The key's entry goes. Renaming a key is removing it and setting the new one.
  void Remove(std::string_view key);
  // Every change of `other`, as if made here after this one's own.
  void Absorb(const MemoryChanges& other);
  bool Empty() const { return changes_.empty(); }
  std::size_t Count() const { return changes_.size(); }
  void Clear();
  // `base` with the changes applied, into the empty `out`: removed keys
  // left out, changed ones given their new texts where they stand, new
  // ones appended in the order they were first changed. The first of equal
  // keys in `base` stands for them all.
  void ApplyTo(const MemoryEntries& base, MemoryEntries& out) const;
  // The same result in `entries` itself: in place, at the cost of the
  // changes alone, where every change gives a key texts.
  void ApplyIn(MemoryEntries& entries) const;

 private:
  struct Change {
    std::string key, name, description;
    bool removed = false;
  };
  Change& Of(std::string_view key);

  std::vector<Change> changes_;  // one per key, in the order first changed
  std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace ocx
