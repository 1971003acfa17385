// Scoped holders for the descriptions a TypeInfo hands out: each gives its
// description back to the same TypeInfo when it goes out of scope.
#pragma once

#include "platform/type_info_port.h"

namespace ocx {

class ScopedTypeAttr {
 public:
  explicit ScopedTypeAttr(TypeInfo& info) : info_(info), hr_(info.GetTypeAttr(&attr_)) {}
  ~ScopedTypeAttr() { if (ok()) info_.ReleaseTypeAttr(); }
  ScopedTypeAttr(const ScopedTypeAttr&) = delete;
  ScopedTypeAttr& operator=(const ScopedTypeAttr&) = delete;
  bool ok() const { return Succeeded(hr_); }
  HResult hr() const { return hr_; }
  const TypeAttr* operator->() const { return &attr_; }
  const TypeAttr& get() const { return attr_; }

 private:
  TypeInfo& info_;
  TypeAttr attr_;
  HResult hr_;
};

class ScopedFuncDesc {
 public:
  ScopedFuncDesc(TypeInfo& info, unsigned index) : info_(info), hr_(info.GetFuncDesc(index, &desc_)) {}
  ~ScopedFuncDesc() { if (ok()) info_.ReleaseFuncDesc(); }
  ScopedFuncDesc(const ScopedFuncDesc&) = delete;
  ScopedFuncDesc& operator=(const ScopedFuncDesc&) = delete;
  bool ok() const { return Succeeded(hr_); }
  HResult hr() const { return hr_; }
  const FuncDesc* operator->() const { return &desc_; }
  const FuncDesc& get() const { return desc_; }

 private:
  TypeInfo& info_;
  FuncDesc desc_;
  HResult hr_;
};

class ScopedVarDesc {
 public:
  ScopedVarDesc(TypeInfo& info, unsigned index) : info_(info), hr_(info.GetVarDesc(index, &desc_)) {}
  ~ScopedVarDesc() { if (ok()) info_.ReleaseVarDesc(); }
  ScopedVarDesc(const ScopedVarDesc&) = delete;
  ScopedVarDesc& operator=(const ScopedVarDesc&) = delete;
  bool ok() const { return Succeeded(hr_); }
  HResult hr() const { return hr_; }
  const VarDesc* operator->() const { return &desc_; }
  const VarDesc& get() const { return desc_; }

 private:
  TypeInfo& info_;
  VarDesc desc_;
  HResult hr_;
};

}  // namespace ocx
