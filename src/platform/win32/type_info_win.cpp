#include "platform/win32/type_info_win.h"

#include <oleauto.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/win32/text_win.h"
#include "platform/win32/win_handles.h"

namespace ocx {

Guid FromWinGuid(const GUID& guid) {
  Guid g;
  g.data1 = guid.Data1;
  g.data2 = guid.Data2;
  g.data3 = guid.Data3;
  std::memcpy(g.data4, guid.Data4, sizeof g.data4);
  return g;
}

GUID ToWinGuid(const Guid& guid) {
  GUID g;
  g.Data1 = guid.data1;
  g.Data2 = guid.data2;
  g.Data3 = guid.data3;
  std::memcpy(g.Data4, guid.data4, sizeof g.Data4);
  return g;
}

namespace {

// Converted into `out`, whose room is reused; empty for no text.
void GbkInto(const UniqueBstr& text, std::string& out) {
  if (text)
    NarrowInto(text.get(), static_cast<int>(SysStringLen(text.get())), out);
  else
    out.clear();
}

// The element type a pointer, safe array or fixed array refers to, or null.
const TYPEDESC* InnerOf(const TYPEDESC& desc) {
  switch (desc.vt & 0x0FFF) {
    case VT_PTR:
    case VT_SAFEARRAY:
      return desc.lptdesc;
    case VT_CARRAY:
      return desc.lpadesc ? &desc.lpadesc->tdescElem : nullptr;
    default:
      return nullptr;
  }
}

// Overwrites `out` with the flat copy of `desc`. The walk down the element
// types stops where TypeDesc does, so a malformed library whose types nest
// without end cannot keep it going.
void CopyTypeDescInto(const TYPEDESC& desc, TypeDesc& out) {
  out = TypeDesc();
  out.vt = desc.vt;
  const TYPEDESC* level = &desc;
  std::size_t depth = 0;
  const TYPEDESC* inner = InnerOf(*level);
  while (inner && depth < TypeDesc::kMaxDepth) {
    out.below[depth++] = inner->vt;
    level = inner;
    inner = InnerOf(*level);
  }
  out.depth = static_cast<std::uint8_t>(depth);
  // A cut nesting keeps no reference: its last level has no element type.
  if (!inner && (level->vt & 0x0FFF) == VT_USERDEFINED) out.hrefType = level->hreftype;
}

// Overwrites `out` (a description the caller reuses) with the copy of `desc`.
void CopyElemDescInto(const ELEMDESC& desc, ElemDesc& out) {
  CopyTypeDescInto(desc.tdesc, out.tdesc);
  out.paramFlags = desc.paramdesc.wParamFlags;
  if ((out.paramFlags & PARAMFLAG_FHASDEFAULT) && desc.paramdesc.pparamdescex)
    out.defaultValue = CopyVariant(desc.paramdesc.pparamdescex->varDefaultValue);
  else if (!out.defaultValue.IsEmpty())
    out.defaultValue.Clear();
}

// GetDocumentation of a type library or type description, with the texts
// the caller asked for converted to GBK and every string freed.
template <class Documented>
HResult DocumentationOf(Documented* source, MemberId memid, std::string* name,
                        std::string* docString, std::string* helpFile) {
  UniqueBstr n, d, h;
  DWORD context = 0;
  HRESULT hr =
      source->GetDocumentation(memid, name ? n.put() : nullptr, docString ? d.put() : nullptr,
                               &context, helpFile ? h.put() : nullptr);
  if (FAILED(hr)) return hr;
  if (name) GbkInto(n, *name);
  if (docString) GbkInto(d, *docString);
  if (helpFile) GbkInto(h, *helpFile);
  return hr;
}

class Win32TypeLib final : public TypeLib {
 public:
  explicit Win32TypeLib(ITypeLib* adopted) : lib_(RefPtr<ITypeLib>::Adopt(adopted)) {}
  void AddRef() override { ++refs_; }
  void Release() override {
    if (--refs_ == 0) delete this;
  }
  HResult GetDocumentation(MemberId memid, std::string* name, std::string* docString,
                           std::string* helpFile) override {
    return DocumentationOf(lib_.get(), memid, name, docString, helpFile);
  }

 private:
  ~Win32TypeLib() = default;
  RefPtr<ITypeLib> lib_;
  long refs_ = 0;
};

class Win32TypeInfo final : public TypeInfo {
 public:
  explicit Win32TypeInfo(ITypeInfo* adopted) : info_(RefPtr<ITypeInfo>::Adopt(adopted)) {}
  void AddRef() override { ++refs_; }
  void Release() override {
    if (--refs_ == 0) delete this;
  }

  // Read once: a type's attributes never change, and the loader asks a
  // referenced type for them at every parameter of that type.
  HResult GetTypeAttr(TypeAttr* attr) override {
    if (attrRead_) {
      *attr = attr_;
      return S_OK;
    }
    HResult hr = ReadTypeAttr(&attr_);
    if (FAILED(hr)) return hr;
    attrRead_ = true;
    *attr = attr_;
    return hr;
  }
  HResult ReadTypeAttr(TypeAttr* attr) {
    TYPEATTR* raw = nullptr;
    HRESULT hr = info_->GetTypeAttr(&raw);
    if (FAILED(hr)) return hr;
    if (!raw) return E_UNEXPECTED;
    attr->guid = FromWinGuid(raw->guid);
    attr->typekind = raw->typekind;
    attr->cFuncs = raw->cFuncs;
    attr->cVars = raw->cVars;
    attr->cImplTypes = raw->cImplTypes;
    attr->wTypeFlags = raw->wTypeFlags;
    if (raw->typekind == ::TKIND_ALIAS)
      CopyTypeDescInto(raw->tdescAlias, attr->tdescAlias);
    else
      attr->tdescAlias = TypeDesc();
    info_->ReleaseTypeAttr(raw);
    return hr;
  }

  HResult GetFuncDesc(unsigned index, FuncDesc* desc) override {
    FUNCDESC* raw = nullptr;
    HRESULT hr = info_->GetFuncDesc(index, &raw);
    if (FAILED(hr)) return hr;
    if (!raw) return E_UNEXPECTED;
    desc->memid = raw->memid;
    desc->funckind = raw->funckind;
    desc->invkind = raw->invkind;
    desc->cParams = raw->cParams;
    desc->cParamsOpt = raw->cParamsOpt;
    // A caller that reads many descriptions into the same one keeps its
    // parameter list and their element types: copied over in place.
    const std::size_t count =
        raw->lprgelemdescParam && raw->cParams > 0 ? static_cast<std::size_t>(raw->cParams) : 0;
    desc->params.resize(count);
    for (std::size_t i = 0; i < count; ++i)
      CopyElemDescInto(raw->lprgelemdescParam[i], desc->params[i]);
    desc->cParams = static_cast<std::int16_t>(count);
    CopyElemDescInto(raw->elemdescFunc, desc->elemdescFunc);
    desc->wFuncFlags = raw->wFuncFlags;
    info_->ReleaseFuncDesc(raw);
    return hr;
  }

  HResult GetVarDesc(unsigned index, VarDesc* desc) override {
    VARDESC* raw = nullptr;
    HRESULT hr = info_->GetVarDesc(index, &raw);
    if (FAILED(hr)) return hr;
    if (!raw) return E_UNEXPECTED;
    desc->memid = raw->memid;
    CopyElemDescInto(raw->elemdescVar, desc->elemdescVar);
    desc->wVarFlags = raw->wVarFlags;
    desc->varkind = raw->varkind;
    info_->ReleaseVarDesc(raw);
    return hr;
  }

  HResult GetNames(MemberId memid, unsigned maxNames, std::vector<std::string>* names) override {
    // The caller's strings keep their room: a reader that asks member after
    // member into the same list converts without allocating.
    names->resize(maxNames);
    if (maxNames == 0) return S_OK;
    // Members rarely have many parameters: their names fit on the stack.
    BSTR onStack[16] = {};
    std::vector<BSTR> onHeap;
    BSTR* raw = onStack;
    if (maxNames > 16) {
      onHeap.assign(maxNames, nullptr);
      raw = onHeap.data();
    }
    UINT count = 0;
    HRESULT hr = info_->GetNames(memid, raw, maxNames, &count);
    // Whatever came back is freed on every way out: the names the call
    // counted, or on failure every entry it may have filled.
    const UINT filled = SUCCEEDED(hr) ? std::min<UINT>(count, maxNames) : 0;
    UniqueBstrArray held(raw, {SUCCEEDED(hr) ? filled : maxNames});
    for (UINT i = 0; i < maxNames; ++i) {
      std::string& name = (*names)[i];
      if (i < filled && raw[i])
        NarrowInto(raw[i], static_cast<int>(SysStringLen(raw[i])), name);
      else
        name.clear();
    }
    return hr;
  }

  HResult GetDocumentation(MemberId memid, std::string* name, std::string* docString,
                           std::string* helpFile) override {
    return DocumentationOf(info_.get(), memid, name, docString, helpFile);
  }

  HResult GetImplTypeFlags(unsigned index, int* flags) override {
    INT raw = 0;
    HRESULT hr = info_->GetImplTypeFlags(index, &raw);
    if (SUCCEEDED(hr)) *flags = raw;
    return hr;
  }

  HResult GetRefTypeOfImplType(unsigned index, HRefType* ref) override {
    HREFTYPE raw = 0;
    HRESULT hr = info_->GetRefTypeOfImplType(index, &raw);
    if (SUCCEEDED(hr)) *ref = raw;
    return hr;
  }

  // A type referred to once is handed out again: the members of an
  // interface refer to the same few types hundreds of times, and each
  // answer would otherwise be a new object around a new reference.
  HResult GetRefTypeInfo(HRefType ref, TypeInfoPtr* out) override {
    for (const Referenced& known : referenced_) {
      if (known.ref == ref) {
        *out = known.info;
        return S_OK;
      }
    }
    RefPtr<ITypeInfo> referenced;
    HRESULT hr = info_->GetRefTypeInfo(ref, referenced.put());
    if (FAILED(hr)) return hr;
    *out = WrapTypeInfo(referenced.Detach());
    if (*out && referenced_.size() < kMaxReferenced) referenced_.push_back({ref, *out});
    return hr;
  }

  HResult GetContainingTypeLib(TypeLibPtr* out) override {
    RefPtr<ITypeLib> lib;
    UINT index = 0;
    HRESULT hr = info_->GetContainingTypeLib(lib.put(), &index);
    if (FAILED(hr)) return hr;
    *out = WrapTypeLib(lib.Detach());
    return hr;
  }

 private:
  ~Win32TypeInfo() = default;
  struct Referenced {
    HRefType ref;
    TypeInfoPtr info;
  };
  // A bounded list keeps the look-up short on a type of many references.
  static constexpr std::size_t kMaxReferenced = 64;

  RefPtr<ITypeInfo> info_;
  std::vector<Referenced> referenced_;
  TypeAttr attr_;
  bool attrRead_ = false;
  long refs_ = 0;
};

}  // namespace

TypeInfoPtr WrapTypeInfo(ITypeInfo* adopted) {
  if (!adopted) return nullptr;
  return TypeInfoPtr::Share(new Win32TypeInfo(adopted));
}

TypeLibPtr WrapTypeLib(ITypeLib* adopted) {
  if (!adopted) return nullptr;
  return TypeLibPtr::Share(new Win32TypeLib(adopted));
}

namespace {

// The value of a VARIANT that holds it itself (no VT_BYREF); false for a
// type this program keeps no value of.
bool ReadPlainVariant(const VARIANT& v, Variant& out) {
  out.vt = V_VT(&v);
  switch (V_VT(&v)) {
    case VT_EMPTY:
    case VT_NULL:
      return true;
    case VT_I1:
      out.integer = V_I1(&v);
      return true;
    case VT_I2:
      out.integer = V_I2(&v);
      return true;
    case VT_I4:
      out.integer = V_I4(&v);
      return true;
    case VT_INT:
      out.integer = V_INT(&v);
      return true;
    case VT_I8:
      out.integer = V_I8(&v);
      return true;
    case VT_UI1:
      out.integer = V_UI1(&v);
      return true;
    case VT_UI2:
      out.integer = V_UI2(&v);
      return true;
    case VT_UI4:
      out.integer = V_UI4(&v);
      return true;
    case VT_UINT:
      out.integer = V_UINT(&v);
      return true;
    case VT_UI8:
      out.integer = static_cast<std::int64_t>(V_UI8(&v));
      return true;
    case VT_BOOL:
      out.integer = V_BOOL(&v);
      return true;
    case VT_ERROR:
      out.integer = V_ERROR(&v);
      return true;
    case VT_CY:
      out.integer = V_CY(&v).int64;
      return true;
    case VT_R4:
      out.real = V_R4(&v);
      return true;
    case VT_R8:
      out.real = V_R8(&v);
      return true;
    case VT_DATE:
      out.real = V_DATE(&v);
      return true;
    case VT_BSTR:
      if (V_BSTR(&v)) NarrowInto(V_BSTR(&v), static_cast<int>(SysStringLen(V_BSTR(&v))), out.text);
      return true;
    default:
      return false;
  }
}

}  // namespace

Variant CopyVariant(const VARIANT& value) {
  // Default values are plain numbers and strings, read where they stand;
  // anything else goes through the copy that follows references.
  Variant out;
  if (ReadPlainVariant(value, out)) return out;
  out = Variant();
  VARIANT copy;
  VariantInit(&copy);
  if (FAILED(VariantCopyInd(&copy, const_cast<VARIANT*>(&value)))) return out;
  UniqueVariant cleared(&copy);
  if (!ReadPlainVariant(copy, out)) {
    out = Variant();
    out.vt = V_VT(&copy);
  }
  return out;
}

}  // namespace ocx
