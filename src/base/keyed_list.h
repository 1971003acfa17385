// A list of elements in the order they were added, each found by its key
// (a text member, compared byte for byte) through a hash index of their
// positions. Adding either fully happens or leaves the list as it was,
// whatever throws. Elements never move once added (a deque's), and the
// list moves as one block, so references stay valid. A key member that
// is itself a view is copied into the list's pool when the element is
// added, so such elements cost no allocation of their own for the key.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <memory_resource>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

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
    if (!state_ || state_->slots.empty()) return -1;
    const Probe probe = Look(*state_, key, Hash(key));
    return probe.found ? static_cast<int>(Position(*state_, probe)) : -1;
  }
  // Appends the element unless its key is there already; the stored
  // element, or null when nothing was added.
  Element* AddUnique(Element&& element) { return Add(std::move(element), Keys::Unique); }
  // Appends the element whatever its key; an equal key that came first
  // stays the one Find gives (hand-edited files may repeat a key).
  Element& Append(Element&& element) { return *Add(std::move(element), Keys::Repeatable); }
  // Appends an element made in place, of this key and otherwise as its
  // default constructor leaves it, unless the key is there already; the
  // stored element, or null. Nothing is moved: the loader adds one for
  // every member and parameter. Only for a key held as a view.
  Element* AddUniqueKey(std::string_view key) {
    static_assert(std::is_same_v<KeyText, std::string_view>, "the key is a view");
    State& state = Ensure();
    const std::uint32_t hash = Hash(key);
    const Probe probe = Place(state, key, hash);
    if (probe.found) return nullptr;
    const std::string_view stored = StoreText(state, key, Carve::Refill);
    Element& element = state.elements.emplace_back();
    element.*Key = stored;
    state.slots[probe.slot] = Slot{hash, Count() - 1};
    ++state.indexed;
    return &element;
  }
  // The same for a key given in parts, joined as they stand: each part is
  // copied once, straight to where the key is kept, and looked up there, so
  // that a caller whose keys are a prefix and a name builds no key of its own.
  Element* AddUniqueJoined(std::initializer_list<std::string_view> parts) {
    static_assert(std::is_same_v<KeyText, std::string_view>, "the key is a view");
    State& state = Ensure();
    std::size_t size = 0;
    for (std::string_view part : parts) size += part.size();
    const Room room = TextRoom(state, size, Carve::Refill);
    char* end = room.bytes;
    for (std::string_view part : parts) end = std::copy(part.begin(), part.end(), end);
    const std::string_view key(room.bytes, size);
    const std::uint32_t hash = Hash(key);
    // Nothing is kept until the element is there: a key already present,
    // or a step that throws, leaves the room to the next text.
    const Probe probe = Place(state, key, hash);
    if (probe.found) return nullptr;
    Element& element = state.elements.emplace_back();
    TakeTextRoom(state, room, size);
    element.*Key = key;
    state.slots[probe.slot] = Slot{hash, Count() - 1};
    ++state.indexed;
    return &element;
  }
  // The element of this key and false, or, when there is none, the element
  // `make()` gives (of this key) appended and true: one lookup either way.
  template <class Make>
  std::pair<Element*, bool> FindOrAppend(std::string_view key, Make&& make) {
    State& state = Ensure();
    const std::uint32_t hash = Hash(key);
    const Probe probe = Place(state, key, hash);
    if (probe.found) return {&state.elements[Position(state, probe)], false};
    Element element = make();
    if constexpr (std::is_same_v<KeyText, std::string_view>)
      element.*Key = StoreText(state, element.*Key, Carve::Refill);
    state.elements.push_back(std::move(element));
    state.slots[probe.slot] = Slot{hash, Count() - 1};
    ++state.indexed;
    return {&state.elements.back(), true};
  }
  // The bytes of `text` copied into the list's pool, for texts its elements
  // hold as views beside the key; they last until Clear.
  std::string_view Keep(std::string_view text) { return StoreText(Ensure(), text, Carve::Within); }
  // Room in the index for `more` keys, so that adding them does not rehash.
  void Reserve(std::size_t more) {
    State& state = Ensure();
    Grow(state, state.indexed + more);
  }
  void Clear() noexcept { state_.reset(); }

 private:
  enum class Keys { Unique, Repeatable };

  // Looks the key up once, stores the element and indexes its position;
  // nothing is stored when the key was there and must be unique, and
  // nothing is indexed when storing throws.
  Element* Add(Element&& element, Keys keys) {
    State& state = Ensure();
    const std::uint32_t hash = Hash(element.*Key);
    const Probe probe = Place(state, element.*Key, hash);
    if (probe.found && keys == Keys::Unique) return nullptr;
    if constexpr (std::is_same_v<KeyText, std::string_view>)
      element.*Key = StoreText(state, element.*Key, Carve::Refill);
    state.elements.push_back(std::move(element));
    if (!probe.found) {
      state.slots[probe.slot] = Slot{hash, Count() - 1};
      ++state.indexed;
    }
    return &state.elements.back();
  }

  // Where a short text may come from: the block being carved, refilled when
  // it is used up, or only what is left of it (else the pool itself). Keys
  // refill; the other texts do not, so that changing an element's texts
  // seldom asks the pool for more.
  enum class Carve { Refill, Within };

  // The bytes of `text` copied into the pool, which keeps them until Clear.
  // Short texts are carved from blocks taken from the pool, so that the
  // several texts of each element cost a pointer bump, not a call into the
  // pool each.
  static std::string_view StoreText(State& state, std::string_view text, Carve carve) {
    if (text.empty()) return std::string_view();
    const Room room = TextRoom(state, text.size(), carve);
    text.copy(room.bytes, text.size());
    TakeTextRoom(state, room, text.size());
    return std::string_view(room.bytes, text.size());
  }
  // Room for some bytes, not yet kept: carved from the block being carved
  // (a new one when keys refill), or, for a long text or one that may not
  // refill, room of its own from the pool.
  struct Room {
    char* bytes;
    bool carved;
  };
  static Room TextRoom(State& state, std::size_t size, Carve carve) {
    if (size <= state.textLeft) return {state.textFree, true};
    if (carve == Carve::Within || size > kTextBlock / 4)
      return {static_cast<char*>(state.pool.allocate(size, 1)), false};
    // A small first block, for the many lists of a few keys.
    const std::size_t block = state.textFree ? kTextBlock : kTextBlock / 4;
    state.textFree = static_cast<char*>(state.pool.allocate(block, 1));
    state.textLeft = block;
    return {state.textFree, true};
  }
  // Keeps the `size` bytes of the room TextRoom gave.
  static void TakeTextRoom(State& state, const Room& room, std::size_t size) {
    if (!room.carved) return;
    state.textFree += size;
    state.textLeft -= size;
  }
  static constexpr std::size_t kTextBlock = 4096;

  // The index is open addressing over positions in the list: one probe
  // sequence in one block per lookup, where a node-based map would chase a
  // node per key (the loader looks up every member, parameter and constant
  // key of a control, and saving looks up every row in the memory).
  struct Slot {
    std::uint32_t hash = 0;
    std::int32_t position = -1;  // -1: empty
  };
  struct Probe {
    std::size_t slot;
    bool found;
  };
  // Both halves of a 64-bit hash folded into the 32 bits a slot keeps.
  static std::uint32_t Hash(std::string_view key) {
    const std::size_t hash = std::hash<std::string_view>{}(key);
    return static_cast<std::uint32_t>(hash ^ (hash >> 16 >> 16));
  }
  // The slot holding the key, or the empty slot where it would go.
  static Probe Look(const State& state, std::string_view key, std::uint32_t hash) {
    const std::size_t mask = state.slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& slot = state.slots[i];
      if (slot.position < 0) return {i, false};
      if (slot.hash == hash &&
          std::string_view(state.elements[static_cast<std::size_t>(slot.position)].*Key) == key)
        return {i, true};
    }
  }
  // Look, with room made first when the key is not there and the slots are
  // full enough: growing is the one step of indexing that can throw, and it
  // happens before anything else changes.
  static Probe Place(State& state, std::string_view key, std::uint32_t hash) {
    if (!state.slots.empty()) {
      const Probe probe = Look(state, key, hash);
      if (probe.found || state.slots.size() >= 2 * (state.indexed + 1)) return probe;
    }
    Grow(state, state.indexed + 1);
    return Look(state, key, hash);
  }
  static std::size_t Position(const State& state, const Probe& probe) {
    return static_cast<std::size_t>(state.slots[probe.slot].position);
  }
  // Enough slots for `keys` keys at most half full; the old ones are put
  // back by their stored hashes. Only the allocation can throw, before
  // anything changes.
  static void Grow(State& state, std::size_t keys) {
    std::size_t size = state.slots.empty() ? 16 : state.slots.size();
    while (size < 2 * keys) size *= 2;
    if (size == state.slots.size()) return;
    std::pmr::vector<Slot> grown(size, Slot{}, state.slots.get_allocator());
    for (const Slot& slot : state.slots) {
      if (slot.position < 0) continue;
      std::size_t i = slot.hash & (size - 1);
      while (grown[i].position >= 0) i = (i + 1) & (size - 1);
      grown[i] = slot;
    }
    state.slots.swap(grown);
  }

  struct State {
    explicit State(std::pmr::memory_resource* upstream)
        : pool(upstream), elements(&pool), slots(upstream) {}
    // The elements' blocks (and keys held as views) come from one pool that
    // is given back whole at Clear: a block holds only a few rows, and a
    // table of hundreds of rows would otherwise make an allocation every few.
    std::pmr::monotonic_buffer_resource pool;
    Elements elements;
    std::pmr::vector<Slot> slots;  // a power of two of them, or none
    std::size_t indexed = 0;
    char* textFree = nullptr;  // the rest of the block short texts are carved from
    std::size_t textLeft = 0;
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
