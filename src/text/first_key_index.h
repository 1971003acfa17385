// The first position of each key in a list whose keys stay where they are
// (a deque's elements): a standard hash map over views of the keys, with
// its nodes taken from one pool that is given back whole when the list is
// cleared, so indexing a row costs no allocation of its own.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <memory_resource>
#include <string_view>
#include <unordered_map>

namespace ocx {

class FirstKeyIndex {
 public:
  // The position of exactly this key (byte for byte), or -1.
  int Find(std::string_view key) const {
    if (!state_) return -1;
    auto found = state_->positions.find(Key{key});
    return found == state_->positions.end() ? -1 : found->second;
  }
  // The position of the key, looked up once: a key not seen yet gets
  // `position` and `*added` is true. The view may be the caller's own text
  // for the moment; BindAdded then points it at the stored copy, before
  // anything else is asked of the index.
  int FindOrAdd(std::string_view key, int position, bool* added) {
    auto [at, inserted] = State().positions.emplace(Key{key}, position);
    *added = inserted;
    if (inserted) state_->lastAdded = &at->first;
    return at->second;
  }
  void BindAdded(std::string_view stored) {
    // Same text, so the same hash and place: only where it is read changes.
    if (state_ && state_->lastAdded) state_->lastAdded->text = stored;
    if (state_) state_->lastAdded = nullptr;
  }
  void Reserve(std::size_t more) { State().positions.reserve(state_->positions.size() + more); }
  void Clear() { state_.reset(); }

 private:
  struct Key {
    mutable std::string_view text;  // rebound only to an equal text
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const { return std::hash<std::string_view>{}(key.text); }
  };
  struct KeyEqual {
    bool operator()(const Key& a, const Key& b) const { return a.text == b.text; }
  };
  // On the heap, so that moving the index moves the pool with the nodes.
  struct Positions {
    std::pmr::monotonic_buffer_resource pool;
    std::pmr::unordered_map<Key, int, KeyHash, KeyEqual> positions{&pool};
    const Key* lastAdded = nullptr;
  };
  Positions& State() {
    if (!state_) state_ = std::make_unique<Positions>();
    return *state_;
  }
  std::unique_ptr<Positions> state_;
};

}  // namespace ocx
