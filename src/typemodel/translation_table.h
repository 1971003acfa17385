// The working document of the wizard: per member kind, five parallel arrays
// of the translatable items of the loaded control.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "typemodel/model_records.h"

namespace ocx {

enum ItemState : std::int32_t { kUnsupported = -1, kOff = 0, kOn = 1 };

struct TranslationKind {
  std::vector<std::string> keys;
  std::vector<std::string> names;
  std::vector<std::string> descriptions;
  std::vector<const MemberInfo*> memberRefs;  // not owned
  std::vector<std::int32_t> states;

  int RowCount() const { return static_cast<int>(keys.size()); }
  void Clear() {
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

}  // namespace ocx
