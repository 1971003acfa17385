/*
 * Turns one member into an ordered list of table rows, whose positions double as dialog positions,
 * for opening at an item and for writing edits back.
 */
#include "editing/member_items.h"

namespace ocx {

MemberItems ItemsOfMember(const TranslationTable& table, MemberKind kind, int row) {
  MemberItems items;
  const TableRow& member = table[kind].Row(row);
  if (kind != MemberKind::Property) {
    items.mode = ItemInfoMode::Parameters;
    for (int param : table[kind].ParamRows(row)) items.refs.push_back(ItemRef{kind, param});
    return items;
  }
  items.mode = ItemInfoMode::Constants;
  // These refs carry Constant, not the Property kind asked for.
  for (int enumeration : member.enumerations)
    for (int constant : table.Enumeration(enumeration).constants)
      items.refs.push_back(ItemRef{MemberKind::Constant, constant});
  return items;
}

}  // namespace ocx
