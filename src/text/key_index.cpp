/*
 * Finds first positions by linear probing over hashed slots, after indexing whatever was appended
 * to the caller's list since the last call.
 */
#include "text/key_index.h"

#include <functional>

namespace ocx {

std::size_t KeyIndex::SlotOf(const std::vector<std::string>& keys, const std::string& key) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = std::hash<std::string>{}(key) & mask;
  while (slots_[slot] != 0 && keys[static_cast<std::size_t>(slots_[slot] - 1)] != key)
    slot = (slot + 1) & mask;
  return slot;
}

void KeyIndex::CatchUp(const std::vector<std::string>& keys) {
  if (indexed_ > keys.size()) Clear();  // the list was emptied behind the index
  if (indexed_ == keys.size()) return;
  // Eight keys reach half of 16 slots, so the table becomes 32; the slots left empty end each
  // probe.
  if (keys.size() * 2 >= slots_.size()) {
    // A new size indexes every key again; doubling keeps that linear overall.
    std::size_t size = 16;
    while (size < keys.size() * 2 + 2) size *= 2;
    slots_.assign(size, 0);
    indexed_ = 0;
  }
  for (; indexed_ < keys.size(); ++indexed_) {
    std::size_t slot = SlotOf(keys, keys[indexed_]);
    // A repeated key finds its slot taken, so the earliest position stays.
    if (slots_[slot] == 0) slots_[slot] = static_cast<std::int32_t>(indexed_ + 1);
  }
}

int KeyIndex::Find(const std::vector<std::string>& keys, const std::string& key) {
  CatchUp(keys);
  // Without slots the mask in SlotOf would wrap around.
  if (slots_.empty()) return -1;
  return slots_[SlotOf(keys, key)] - 1;
}

}  // namespace ocx
