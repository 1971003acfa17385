// An index of the first position of each key in a growing list of texts,
// kept beside the list: it holds positions only (open addressing, at most
// half full), so indexing copies no key, and it catches up with entries
// appended to the list since it was last asked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ocx {

class KeyIndex {
 public:
  // The first position of exactly this key (byte for byte) in `keys`, or -1.
  int Find(const std::vector<std::string>& keys, const std::string& key);
  void Clear() {
    slots_.clear();
    indexed_ = 0;
  }

 private:
  void CatchUp(const std::vector<std::string>& keys);
  // The slot holding `key`, or the empty slot where it belongs.
  std::size_t SlotOf(const std::vector<std::string>& keys, const std::string& key) const;

  std::vector<std::int32_t> slots_;  // position + 1; 0 is an empty slot
  std::size_t indexed_ = 0;          // keys[0, indexed_) are in the slots
};

}  // namespace ocx
