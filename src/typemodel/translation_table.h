// The working document of the wizard: per member kind, five parallel arrays
// of the translatable items of the loaded control.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "text/key_index.h"
#include "typemodel/model_records.h"

namespace ocx {

enum ItemState : std::int32_t { kUnsupported = -1, kOff = 0, kOn = 1 };

struct TranslationKind {
  std::vector<std::string> keys;
  std::vector<std::string> names;
  std::vector<std::string> descriptions;
  std::vector<const MemberInfo*> memberRefs;  // not owned
  std::vector<std::int32_t> states;
  // First row of each key, so a uniqueness check is no walk over every key.
  mutable KeyIndex keyIndex;

  int RowCount() const { return static_cast<int>(keys.size()); }
  // The row of exactly this key (byte for byte), or -1.
  int FindRow(const std::string& key) const;

  void Clear() {
    keyIndex.Clear();
    keys.clear();
    names.clear();
    descriptions.clear();
    memberRefs.clear();
    states.clear();
  }
};

struct TranslationTable {
  std::array<TranslationKind, kMemberKindCount> kinds;

  TranslationKind& operator[](MemberKind kind) { return kinds[static_cast<std::size_t>(kind)]; }
  const TranslationKind& operator[](MemberKind kind) const {
    return kinds[static_cast<std::size_t>(kind)];
  }
  void Clear() {
    for (TranslationKind& kind : kinds) kind.Clear();
  }
  int CountState(std::int32_t state) const {
    int n = 0;
    for (const TranslationKind& kind : kinds)
      for (std::int32_t s : kind.states) n += (s == state);
    return n;
  }
};

// Appends `key` to the kind's keys unless an equal key is there; true when
// it appended. Only the key is appended: the caller completes the row.
bool AddUniqueKey(TranslationKind& kind, const std::string& key);

}  // namespace ocx
