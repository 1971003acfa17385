// A list of elements in the order they were added, each found by its key
// (a text member, compared byte for byte) through a hash index of their
// positions. Adding either fully happens or leaves the list as it was,
// whatever throws. An element's key never changes once it is in the list.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ocx {

template <class Element, std::string Element::*Key>
class KeyedList {
 public:
  int Count() const { return static_cast<int>(elements_.size()); }
  const Element& operator[](int i) const { return elements_[static_cast<std::size_t>(i)]; }
  // The element may be changed, but never its key: the index is of keys.
  Element& operator[](int i) { return elements_[static_cast<std::size_t>(i)]; }
  auto begin() const { return elements_.begin(); }
  auto end() const { return elements_.end(); }
  auto begin() { return elements_.begin(); }
  auto end() { return elements_.end(); }

  // The position of the first element of exactly this key, or -1.
  int Find(std::string_view key) const {
    if (slots_.empty()) return -1;
    return slots_[Look(key, Hash(key))].position;
  }

  // Appends the element unless its key is there already; the stored
  // element, or null when nothing was added.
  Element* AddUnique(Element element) { return Add(std::move(element), Keys::Unique); }
  // Appends an element of this key, otherwise as its default constructor
  // leaves it, unless the key is there already; the stored element or null.
  Element* AddUniqueKey(std::string key) {
    Element element{};
    element.*Key = std::move(key);
    return AddUnique(std::move(element));
  }
  // Appends the element whatever its key; an equal key that came first
  // stays the one Find gives (hand-edited files may repeat a key).
  Element& Append(Element element) { return *Add(std::move(element), Keys::Repeatable); }
  // The element of this key and false, or, when there is none, the element
  // `make()` gives (of this key) appended and true.
  template <class Make>
  std::pair<Element*, bool> FindOrAppend(std::string_view key, Make&& make) {
    const int found = Find(key);
    if (found >= 0) return {&elements_[static_cast<std::size_t>(found)], false};
    return {AddUnique(make()), true};
  }
  // Room for `more` elements, so that adding them neither moves the
  // elements nor grows the index. Room grows at least twofold, so that a
  // caller reserving for each of many small groups stays linear.
  void Reserve(std::size_t more) {
    const std::size_t wanted = elements_.size() + more;
    if (wanted > elements_.capacity())
      elements_.reserve(std::max(wanted, 2 * elements_.capacity()));
    Grow(indexed_ + more);
  }
  // Takes the last element out again (the undoing of an add).
  void DropLast() noexcept {
    if (elements_.empty()) return;
    elements_.pop_back();
    Reindex();
  }
  void Clear() noexcept {
    elements_.clear();
    slots_.clear();
    indexed_ = 0;
  }

 private:
  enum class Keys { Unique, Repeatable };
  // The index holds positions in the list, not keys: an element's key is
  // kept once, in the element, and the elements may move as the list grows.
  struct Slot {
    std::size_t hash = 0;
    int position = -1;  // -1: empty
  };

  static std::size_t Hash(std::string_view key) { return std::hash<std::string_view>{}(key); }
  std::size_t Mask() const { return slots_.size() - 1; }
  // The slot holding the key, or the empty slot where it would go.
  std::size_t Look(std::string_view key, std::size_t hash) const {
    for (std::size_t i = hash & Mask();; i = (i + 1) & Mask()) {
      const Slot& slot = slots_[i];
      if (slot.position < 0 ||
          (slot.hash == hash && elements_[static_cast<std::size_t>(slot.position)].*Key == key))
        return i;
    }
  }
  // Enough slots for `keys` keys at most half full. Only the allocation
  // can throw, before anything changes.
  void Grow(std::size_t keys) {
    std::size_t size = slots_.empty() ? 16 : slots_.size();
    while (size < 2 * keys) size *= 2;
    if (size == slots_.size()) return;
    std::vector<Slot> grown(size);
    for (const Slot& slot : slots_) {
      if (slot.position < 0) continue;
      std::size_t i = slot.hash & (size - 1);
      while (grown[i].position >= 0) i = (i + 1) & (size - 1);
      grown[i] = slot;
    }
    slots_.swap(grown);
  }
  // Looks the key up once; makes room in the index, stores the element and
  // indexes its position, in that order, so that a step that throws leaves
  // all as it was.
  Element* Add(Element&& element, Keys keys) {
    const std::size_t hash = Hash(element.*Key);
    const bool present = !slots_.empty() && slots_[Look(element.*Key, hash)].position >= 0;
    if (present && keys == Keys::Unique) return nullptr;
    if (!present) Grow(indexed_ + 1);
    elements_.push_back(std::move(element));
    if (!present) {
      const std::string& key = elements_.back().*Key;
      slots_[Look(key, hash)] = Slot{hash, Count() - 1};
      ++indexed_;
    }
    return &elements_.back();
  }
  // The index made again from the elements, in the room it has.
  void Reindex() noexcept {
    for (Slot& slot : slots_) slot = Slot{};
    indexed_ = 0;
    for (int i = 0; i < Count(); ++i) {
      const std::string& key = elements_[static_cast<std::size_t>(i)].*Key;
      const std::size_t hash = Hash(key);
      Slot& slot = slots_[Look(key, hash)];
      if (slot.position >= 0) continue;
      slot = Slot{hash, i};
      ++indexed_;
    }
  }

  std::vector<Element> elements_;
  std::vector<Slot> slots_;  // a power of two of them, or none
  std::size_t indexed_ = 0;  // keys in the index
};

// The text the parts make joined, as keys are built from a type's and a
// member's names.
inline std::string JoinedKey(std::initializer_list<std::string_view> parts) {
  std::size_t size = 0;
  for (std::string_view part : parts) size += part.size();
  std::string key;
  key.reserve(size);
  for (std::string_view part : parts) key.append(part.data(), part.size());
  return key;
}

}  // namespace ocx
