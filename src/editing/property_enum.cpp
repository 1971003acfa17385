/*
 * Stops at the first enumeration found, return type before parameter 0, unlike ItemsOfMember.
 */
#include "editing/property_enum.h"

namespace ocx {

TypeInfoPtr PropertyEnumOf(const MemberInfo& member) {
  TypeInfoPtr found = EnumTypeOf(member.typeInfo.get(), member.returnType);
  if (!found) found = ParamEnumTypeOf(member, 0);
  return found;
}

}  // namespace ocx
