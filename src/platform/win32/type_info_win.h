// The type-information port over real ITypeInfo / ITypeLib. Each
// description is copied into the port's plain structs and given back to the
// real type information at once, every BSTR freed, so nothing of the
// platform's outlives the call that fetched it.
#pragma once

#include <oaidl.h>
#include <windows.h>

#include "platform/type_info_port.h"

namespace ocx {

// An owned COM reference: released when the holder goes; put() releases the
// old one before handing out its address.
template <class T>
class ComRef {
 public:
  ComRef() = default;
  explicit ComRef(T* adopted) : p_(adopted) {}
  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;
  ~ComRef() { Reset(); }
  void Reset() {
    if (p_) p_->Release();
    p_ = nullptr;
  }
  T** put() {
    Reset();
    return &p_;
  }
  void** put_void() { return reinterpret_cast<void**>(put()); }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  T* Detach() {
    T* p = p_;
    p_ = nullptr;
    return p;
  }

 private:
  T* p_ = nullptr;
};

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
