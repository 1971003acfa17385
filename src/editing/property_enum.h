// The enumeration a property's values come from, shared by the member list
// (its constant count) and the constant dialog.
#pragma once

#include "typemodel/model_records.h"

namespace ocx {

// The enumeration of the property's own type, or, when that is none, of its
// first parameter's type; none when neither is one.
TypeInfoPtr PropertyEnumOf(const MemberInfo& member);

}  // namespace ocx
