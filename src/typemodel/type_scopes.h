// Holders for the descriptions a TypeInfo hands out: each gives its
// description back to the same TypeInfo when it goes out of scope.
#pragma once

#include "platform/type_info_port.h"
#include "platform/unique_handle.h"

namespace ocx {

template <void (TypeInfo::*kRelease)()>
struct DescriptionRelease {
  void operator()(TypeInfo* info) const { (info->*kRelease)(); }
};

// A description of type `Desc` obtained from a TypeInfo, with the result of
// the call that obtained it; released only when that call succeeded.
template <class Desc, void (TypeInfo::*kRelease)()>
class HeldDescription {
 public:
  HeldDescription(const HeldDescription&) = delete;
  HeldDescription& operator=(const HeldDescription&) = delete;
  bool ok() const { return Succeeded(hr_); }
  HResult hr() const { return hr_; }
  const Desc* operator->() const { return &desc_; }
  const Desc& get() const { return desc_; }

 protected:
  HeldDescription() = default;
  void Take(TypeInfo& info, HResult hr) {
    hr_ = hr;
    if (Succeeded(hr)) owner_.reset(&info);
  }
  Desc desc_;

 private:
  HResult hr_ = kOk;
  UniqueAny<TypeInfo*, DescriptionRelease<kRelease>, nullptr> owner_;
};

class ScopedTypeAttr : public HeldDescription<TypeAttr, &TypeInfo::ReleaseTypeAttr> {
 public:
  explicit ScopedTypeAttr(TypeInfo& info) { Take(info, info.GetTypeAttr(&desc_)); }
};

class ScopedFuncDesc : public HeldDescription<FuncDesc, &TypeInfo::ReleaseFuncDesc> {
 public:
  ScopedFuncDesc(TypeInfo& info, unsigned index) { Take(info, info.GetFuncDesc(index, &desc_)); }
};

class ScopedVarDesc : public HeldDescription<VarDesc, &TypeInfo::ReleaseVarDesc> {
 public:
  ScopedVarDesc(TypeInfo& info, unsigned index) { Take(info, info.GetVarDesc(index, &desc_)); }
};

}  // namespace ocx
