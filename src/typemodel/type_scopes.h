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
  const Desc* operator->() const { return desc_; }
  const Desc& get() const { return *desc_; }

 protected:
  // Into `buffer` when given: a loop over many descriptions keeps the
  // lists and strings of the last one for the next instead of allocating.
  explicit HeldDescription(Desc* buffer = nullptr) : desc_(buffer ? buffer : &own_) {}
  void Take(TypeInfo& info, HResult hr) {
    hr_ = hr;
    if (Succeeded(hr)) owner_.reset(&info);
  }
  Desc* desc_;

 private:
  Desc own_;
  HResult hr_ = kOk;
  UniqueAny<TypeInfo*, DescriptionRelease<kRelease>, nullptr> owner_;
};

class ScopedTypeAttr : public HeldDescription<TypeAttr, &TypeInfo::ReleaseTypeAttr> {
 public:
  explicit ScopedTypeAttr(TypeInfo& info) { Take(info, info.GetTypeAttr(desc_)); }
};

class ScopedFuncDesc : public HeldDescription<FuncDesc, &TypeInfo::ReleaseFuncDesc> {
 public:
  ScopedFuncDesc(TypeInfo& info, unsigned index, FuncDesc* buffer = nullptr)
      : HeldDescription(buffer) {
    Take(info, info.GetFuncDesc(index, desc_));
  }
};

class ScopedVarDesc : public HeldDescription<VarDesc, &TypeInfo::ReleaseVarDesc> {
 public:
  ScopedVarDesc(TypeInfo& info, unsigned index, VarDesc* buffer = nullptr)
      : HeldDescription(buffer) {
    Take(info, info.GetVarDesc(index, desc_));
  }
};

}  // namespace ocx
