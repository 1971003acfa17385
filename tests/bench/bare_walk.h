// The least walk of a control's type information through oleaut32 that any
// loader must make: create the object, ask its short name, its class
// information and library documentation, and for each default interface
// every function and variable description with all its names and its
// documentation string. Shared by the benchmarks that measure our loading
// against it. Windows only.
#pragma once

#include <windows.h>
#include <ocidl.h>
#include <oleauto.h>
#include <oleidl.h>

namespace ocx {

inline void ReleaseNames(BSTR* names, UINT count) {
  for (UINT i = 0; i < count; ++i) SysFreeString(names[i]);
}

// Every description, name and documentation string of one interface.
inline int WalkInterface(ITypeInfo* info) {
  TYPEATTR* attr = nullptr;
  if (FAILED(info->GetTypeAttr(&attr))) return 0;
  int touched = 0;
  BSTR names[64];
  for (UINT f = 0; f < attr->cFuncs; ++f) {
    FUNCDESC* desc = nullptr;
    if (FAILED(info->GetFuncDesc(f, &desc))) continue;
    UINT count = 0;
    if (SUCCEEDED(info->GetNames(desc->memid, names, 64, &count))) ReleaseNames(names, count);
    BSTR doc = nullptr;
    if (SUCCEEDED(info->GetDocumentation(desc->memid, nullptr, &doc, nullptr, nullptr)))
      SysFreeString(doc);
    info->ReleaseFuncDesc(desc);
    ++touched;
  }
  for (UINT v = 0; v < attr->cVars; ++v) {
    VARDESC* desc = nullptr;
    if (FAILED(info->GetVarDesc(v, &desc))) continue;
    UINT count = 0;
    if (SUCCEEDED(info->GetNames(desc->memid, names, 64, &count))) ReleaseNames(names, count);
    BSTR doc = nullptr;
    if (SUCCEEDED(info->GetDocumentation(desc->memid, nullptr, &doc, nullptr, nullptr)))
      SysFreeString(doc);
    info->ReleaseVarDesc(desc);
    ++touched;
  }
  info->ReleaseTypeAttr(attr);
  return touched;
}

inline int BareWalk(const CLSID& clsid) {
  IOleObject* object = nullptr;
  if (FAILED(
          CoCreateInstance(clsid, nullptr, 7, IID_IOleObject, reinterpret_cast<void**>(&object))))
    return 0;
  LPOLESTR userType = nullptr;
  if (SUCCEEDED(object->GetUserType(USERCLASSTYPE_SHORT, &userType))) CoTaskMemFree(userType);
  int touched = 0;
  IProvideClassInfo* provider = nullptr;
  ITypeInfo* cls = nullptr;
  if (SUCCEEDED(
          object->QueryInterface(IID_IProvideClassInfo, reinterpret_cast<void**>(&provider)))) {
    provider->GetClassInfo(&cls);
    provider->Release();
  }
  if (cls) {
    ITypeLib* lib = nullptr;
    UINT index = 0;
    if (SUCCEEDED(cls->GetContainingTypeLib(&lib, &index))) {
      BSTR name = nullptr, doc = nullptr, help = nullptr;
      if (SUCCEEDED(lib->GetDocumentation(-1, &name, &doc, nullptr, &help))) {
        SysFreeString(name);
        SysFreeString(doc);
        SysFreeString(help);
      }
      lib->Release();
    }
    TYPEATTR* attr = nullptr;
    if (SUCCEEDED(cls->GetTypeAttr(&attr))) {
      for (UINT i = 0; i < attr->cImplTypes; ++i) {
        INT flags = 0;
        if (FAILED(cls->GetImplTypeFlags(i, &flags))) continue;
        if (!(flags & IMPLTYPEFLAG_FDEFAULT) || (flags & IMPLTYPEFLAG_FRESTRICTED)) continue;
        HREFTYPE ref = 0;
        ITypeInfo* iface = nullptr;
        if (SUCCEEDED(cls->GetRefTypeOfImplType(i, &ref)) &&
            SUCCEEDED(cls->GetRefTypeInfo(ref, &iface))) {
          touched += WalkInterface(iface);
          iface->Release();
        }
      }
      cls->ReleaseTypeAttr(attr);
    }
    cls->Release();
  }
  object->Release();
  return touched;
}

}  // namespace ocx
