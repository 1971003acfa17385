// A description read from a TypeInfo, with the result of the call that read
// it: the description is the caller's own copy, so nothing is given back.
#pragma once

#include "platform/type_info_port.h"

namespace ocx {

template <class Desc>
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
  Desc* desc_;
  HResult hr_ = kOk;

 private:
  Desc own_;
};

class ScopedTypeAttr : public HeldDescription<TypeAttr> {
 public:
  explicit ScopedTypeAttr(TypeInfo& info) { hr_ = info.GetTypeAttr(desc_); }
};

class ScopedFuncDesc : public HeldDescription<FuncDesc> {
 public:
  ScopedFuncDesc(TypeInfo& info, unsigned index, FuncDesc* buffer = nullptr)
      : HeldDescription(buffer) {
    hr_ = info.GetFuncDesc(index, desc_);
  }
};

class ScopedVarDesc : public HeldDescription<VarDesc> {
 public:
  ScopedVarDesc(TypeInfo& info, unsigned index, VarDesc* buffer = nullptr)
      : HeldDescription(buffer) {
    hr_ = info.GetVarDesc(index, desc_);
  }
};

}  // namespace ocx
