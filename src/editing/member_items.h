// What the information dialog lists for one member: the parameter rows of an
// event or method, or the constant rows of the enumerations a property uses.
// The dialog and the search for the next unnamed item read the same list.
#pragma once

#include <vector>

#include "typemodel/translation_table.h"

namespace ocx {

enum class ItemInfoMode { Parameters, Constants };

// One item of the list and the table row it names.
struct ItemRef {
  MemberKind kind;
  int row;
};

struct MemberItems {
  ItemInfoMode mode = ItemInfoMode::Parameters;
  std::vector<ItemRef> refs;
};

// The items of member row `row` of `kind`, in dialog order. A property's own
// type comes first, then each parameter's: an enumeration reached twice is
// listed twice. A type-information call that fails skips its constant.
MemberItems ItemsOfMember(const TranslationTable& table, MemberKind kind, int row);

}  // namespace ocx
