// The type-information port over real ITypeInfo / ITypeLib. Each
// description is copied into the port's plain structs and given back to the
// real type information at once, every BSTR freed, so nothing of the
// platform's outlives the call that fetched it.
#pragma once

#include <oaidl.h>
#include <windows.h>

#include "platform/ref_ptr.h"
#include "platform/type_info_port.h"

namespace ocx {

Guid FromWinGuid(const GUID& guid);
GUID ToWinGuid(const Guid& guid);

// Wraps (and takes over) a reference on a real type description; null in,
// null out.
TypeInfoPtr WrapTypeInfo(ITypeInfo* adopted);
TypeLibPtr WrapTypeLib(ITypeLib* adopted);

// Copies an Automation value (resolving references as VariantCopyInd does)
// into the port's form.
Variant CopyVariant(const VARIANT& value);

}  // namespace ocx
