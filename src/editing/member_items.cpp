/*
 * Turns one table row into the numbers of the rows that belong to it. An event's or method's
 * parameters are the rows right after it, so counting dots in the keys is enough. A property's
 * constants live elsewhere: their names come from type information and are looked up as
 * "Enum.Name" among the Constant rows.
 */
#include "editing/member_items.h"

#include "text/gbk.h"
#include "typemodel/type_scopes.h"

namespace ocx {

namespace {

// Appends the constants of `enumeration` that have a Constant row.
void GatherConstants(TypeInfo& enumeration, const TranslationKind& constants,
                     std::vector<ItemRef>* refs) {
  const std::string name = TypeName(enumeration);
  if (name.empty() || gbk::Contains(name, '.')) return;
  const std::string prefix = name + ".";
  ScopedTypeAttr attr(enumeration);
  if (!attr.ok()) return;
  for (unsigned c = 0; c < attr->cVars; ++c) {
    MemberId memid;
    {
      // Only the id outlives this block; the description is given back before GetNames runs.
      ScopedVarDesc var(enumeration, c);
      if (!var.ok()) continue;
      memid = var->memid;
    }
    std::vector<std::string> names;
    if (Failed(enumeration.GetNames(memid, 1, &names)) || names.empty()) continue;
    const int q = constants.FindRow(prefix + names[0]);
    if (q >= 0) refs->push_back(ItemRef{MemberKind::Constant, q});
  }
}

}  // namespace

MemberItems ItemsOfMember(const TranslationTable& table, MemberKind kind, int row) {
  MemberItems items;
  const TranslationKind& rows = table[kind];
  if (kind != MemberKind::Property) {
    items.mode = ItemInfoMode::Parameters;
    for (int j = row + 1; j < rows.RowCount(); ++j) {
      // Rows "I.Add", "I.Add.a", "I.Add.b", "I.Sub" give two items for the first: "I.Sub" has one
      // dot and ends the run.
      if (gbk::Count(rows.Row(j).key, '.') != 2) break;
      items.refs.push_back(ItemRef{kind, j});
    }
    return items;
  }
  items.mode = ItemInfoMode::Constants;
  const MemberInfo* member = rows.Row(row).member;
  if (member == nullptr) return items;
  for (int j = -1; j < member->ParamCount(); ++j) {
    TypeInfoPtr enumeration = j < 0 ? EnumTypeOf(member->typeInfo.get(), member->returnType)
                                    : ParamEnumTypeOf(*member, j);
    if (enumeration) GatherConstants(*enumeration, table[MemberKind::Constant], &items.refs);
  }
  return items;
}

}  // namespace ocx
