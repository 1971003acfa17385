// A list of elements in the order they were added, each found by its key
// (a text member, compared byte for byte) through a hash index of their
// positions. Adding either fully happens or leaves the list as it was,
// whatever throws. An element's key never changes once it is in the list.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ocx {

template <class Element, std::string Element::*Key>
class KeyedList {
 public:
  int Count() const { return static_cast<int>(elements_.size()); }
  const Element& operator[](int i) const { return elements_[static_cast<std::size_t>(i)]; }
  // The element may be changed, but never its key: the index holds it.
  Element& operator[](int i) { return elements_[static_cast<std::size_t>(i)]; }
  auto begin() const { return elements_.begin(); }
  auto end() const { return elements_.end(); }
  auto begin() { return elements_.begin(); }
  auto end() { return elements_.end(); }

  // The position of the first element of exactly this key, or -1.
  int Find(const std::string& key) const {
    const auto found = index_.find(key);
    return found == index_.end() ? -1 : found->second;
  }
  int Find(std::string_view key) const { return Find(std::string(key)); }
  int Find(const char* key) const { return Find(std::string(key)); }

  // Appends the element unless its key is there already; the stored
  // element, or null when nothing was added.
  Element* AddUnique(Element element) {
    const auto [slot, added] = index_.try_emplace(element.*Key, Count());
    if (!added) return nullptr;
    return Store(std::move(element), slot);
  }
  // Appends an element of this key, otherwise as its default constructor
  // leaves it, unless the key is there already; the stored element or null.
  Element* AddUniqueKey(std::string key) {
    Element element{};
    element.*Key = std::move(key);
    return AddUnique(std::move(element));
  }
  // Appends the element whatever its key; an equal key that came first
  // stays the one Find gives (hand-edited files may repeat a key).
  Element& Append(Element element) {
    const auto [slot, added] = index_.try_emplace(element.*Key, Count());
    if (!added) {
      elements_.push_back(std::move(element));
      return elements_.back();
    }
    return *Store(std::move(element), slot);
  }
  // The element of this key and false, or, when there is none, the element
  // `make()` gives (of this key) appended and true.
  template <class Make>
  std::pair<Element*, bool> FindOrAppend(std::string_view key, Make&& make) {
    const int found = Find(key);
    if (found >= 0) return {&elements_[static_cast<std::size_t>(found)], false};
    return {AddUnique(make()), true};
  }
  // Room for `more` elements, so that adding them neither moves the
  // elements nor rehashes the index.
  void Reserve(std::size_t more) {
    elements_.reserve(elements_.size() + more);
    index_.reserve(index_.size() + more);
  }
  // Takes the last element out again (the undoing of an add).
  void DropLast() noexcept {
    if (elements_.empty()) return;
    const auto found = index_.find(elements_.back().*Key);
    if (found != index_.end() && found->second == Count() - 1) index_.erase(found);
    elements_.pop_back();
  }
  void Clear() noexcept {
    elements_.clear();
    index_.clear();
  }

 private:
  using Index = std::unordered_map<std::string, int>;

  // Stores an element whose key was just indexed at `slot`; takes the key
  // out of the index again when storing throws.
  Element* Store(Element&& element, typename Index::iterator slot) {
    try {
      elements_.push_back(std::move(element));
    } catch (...) {
      index_.erase(slot);
      throw;
    }
    return &elements_.back();
  }

  std::vector<Element> elements_;
  Index index_;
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
