// A list of elements in the order they were added, each found by its key
// (a text member, compared byte for byte) through a hash index over views
// of the stored keys. Adding either fully happens or leaves the list as it
// was, whatever throws. Elements never move once added (a deque's), and
// the list moves as one block, so the views stay valid. A key member that
// is itself a view is copied into the list's pool when the element is
// added, so such elements cost no allocation of their own for the key.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <memory_resource>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace ocx {

template <class Element, auto Key>
class KeyedList {
  struct State;
  using KeyText =
      std::remove_cv_t<std::remove_reference_t<decltype(std::declval<Element&>().*Key)>>;
  static_assert(std::is_same_v<KeyText, std::string> || std::is_same_v<KeyText, std::string_view>,
                "the key is a text or a view of one");

 public:
  using Elements = std::pmr::deque<Element>;

  // Storage comes from `resource` (by default the one in force now).
  KeyedList() noexcept : resource_(std::pmr::get_default_resource()) {}
  explicit KeyedList(std::pmr::memory_resource* resource) noexcept : resource_(resource) {}
  KeyedList(KeyedList&&) noexcept = default;
  KeyedList& operator=(KeyedList&&) noexcept = default;
  KeyedList(const KeyedList&) = delete;
  KeyedList& operator=(const KeyedList&) = delete;

  int Count() const { return state_ ? static_cast<int>(state_->elements.size()) : 0; }
  const Element& operator[](int i) const { return state_->elements[static_cast<std::size_t>(i)]; }
  // The element may be changed, but never its key: the index views it.
  Element& operator[](int i) { return state_->elements[static_cast<std::size_t>(i)]; }
  auto begin() const { return Stored().begin(); }
  auto end() const { return Stored().end(); }
  auto begin() { return Stored().begin(); }
  auto end() { return Stored().end(); }

  // The position of the first element of exactly this key, or -1.
  int Find(std::string_view key) const {
    if (!state_) return -1;
    auto found = state_->index.find(key);
    return found == state_->index.end() ? -1 : found->second;
  }
  // Appends the element unless its key is there already; the stored
  // element, or null when nothing was added.
  Element* AddUnique(Element&& element) { return Add(std::move(element), Keys::Unique); }
  // Appends the element whatever its key; an equal key that came first
  // stays the one Find gives (hand-edited files may repeat a key).
  Element& Append(Element&& element) { return *Add(std::move(element), Keys::Repeatable); }
  // Room in the index for `more` keys, so that adding them does not rehash.
  void Reserve(std::size_t more) {
    State& state = Ensure();
    state.index.reserve(state.index.size() + more);
  }
  void Clear() noexcept { state_.reset(); }

 private:
  enum class Keys { Unique, Repeatable };

  // Stores the element and indexes a view of its stored key (one lookup);
  // the element goes again when its key was there and must be unique, or
  // when storing or indexing throws.
  Element* Add(Element&& element, Keys keys) {
    State& state = Ensure();
    if constexpr (std::is_same_v<KeyText, std::string_view>) {
      // The key's bytes go to the pool first, so that it is indexed before
      // the element is stored; a key refused as a repeat leaves only those.
      element.*Key = StoreText(state.pool, element.*Key);
      auto [place, indexed] = state.index.try_emplace(element.*Key, Count());
      if (!indexed && keys == Keys::Unique) return nullptr;
      try {
        state.elements.push_back(std::move(element));
      } catch (...) {
        if (indexed) state.index.erase(place);
        throw;
      }
      return &state.elements.back();
    } else {
      state.elements.push_back(std::move(element));
      bool indexed = false;
      try {
        const std::string& stored = state.elements.back().*Key;
        indexed = state.index.try_emplace(std::string_view(stored), Count() - 1).second;
      } catch (...) {
        state.elements.pop_back();
        throw;
      }
      if (!indexed && keys == Keys::Unique) {
        state.elements.pop_back();
        return nullptr;
      }
      return &state.elements.back();
    }
  }

  // The bytes of `text` copied into the pool, which keeps them until Clear.
  static std::string_view StoreText(std::pmr::monotonic_buffer_resource& pool,
                                    std::string_view text) {
    if (text.empty()) return std::string_view();
    char* bytes = static_cast<char*>(pool.allocate(text.size(), 1));
    text.copy(bytes, text.size());
    return std::string_view(bytes, text.size());
  }

  struct ViewHash {
    std::size_t operator()(std::string_view key) const {
      return std::hash<std::string_view>{}(key);
    }
  };
  struct State {
    explicit State(std::pmr::memory_resource* upstream)
        : pool(upstream), elements(&pool), index(&pool) {}
    // The elements' blocks and the index nodes come from one pool that is
    // given back whole at Clear: a block holds only a few rows, and a table
    // of hundreds of rows would otherwise make an allocation every few.
    std::pmr::monotonic_buffer_resource pool;
    Elements elements;
    std::pmr::unordered_map<std::string_view, int, ViewHash> index;
  };
  // The state lives in storage of the list's resource as well, so that all
  // the list takes comes from there.
  struct Release {
    std::pmr::memory_resource* resource = nullptr;
    void operator()(State* state) const noexcept {
      state->~State();
      resource->deallocate(state, sizeof(State), alignof(State));
    }
  };

  State& Ensure() {
    if (!state_) {
      void* place = resource_->allocate(sizeof(State), alignof(State));
      try {
        state_ = std::unique_ptr<State, Release>(new (place) State(resource_), Release{resource_});
      } catch (...) {
        resource_->deallocate(place, sizeof(State), alignof(State));
        throw;
      }
    }
    return *state_;
  }
  const Elements& Stored() const { return state_ ? state_->elements : None(); }
  Elements& Stored() { return state_ ? state_->elements : None(); }
  // What an empty list iterates over; never changed.
  static Elements& None() {
    static Elements none(std::pmr::new_delete_resource());
    return none;
  }

  std::pmr::memory_resource* resource_;
  std::unique_ptr<State, Release> state_;
};

}  // namespace ocx
