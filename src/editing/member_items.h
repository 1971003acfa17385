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

// The items of member row `row` of `kind`, in dialog order: an event's or
// method's parameter rows, or the constant rows of the enumerations of a
// property's own type and then of each parameter's type (an enumeration
// reached twice is listed twice).
MemberItems ItemsOfMember(const TranslationTable& table, MemberKind kind, int row);

}  // namespace ocx
