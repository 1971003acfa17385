// The least walk of a control's type information through oleaut32 that any
// loader must make: create the object, ask its short name (from the object,
// else from the registry), its class information (from the object, else
// from the class's registered library, when that says the class is a
// control) and library documentation, and for each default interface
// every function and variable description with all its names and its
// documentation string. A class that cannot be created is read from the
// registry alone, as a loader must to read it at all. Shared by the
// benchmarks that measure our loading against it. Windows only.
#pragma once

#include <windows.h>
#include <ocidl.h>
#include <oleauto.h>
#include <oleidl.h>

#include <cwchar>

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

// The class's description from its registered library, for a control that
// does not describe itself (no IProvideClassInfo): the class key's TypeLib,
// its first registered version, the library, the class in it.
inline ITypeInfo* RegisteredClassInfo(const CLSID& clsid) {
  wchar_t text[64];
  if (!StringFromGUID2(clsid, text, 64)) return nullptr;
  wchar_t path[128];
  swprintf(path, 128, L"CLSID\\%ls\\TypeLib", text);
  wchar_t libText[64];
  LONG size = sizeof(libText);
  if (RegQueryValueW(HKEY_CLASSES_ROOT, path, libText, &size) != ERROR_SUCCESS) return nullptr;
  GUID libid;
  if (FAILED(CLSIDFromString(libText, &libid))) return nullptr;
  swprintf(path, 128, L"TypeLib\\%ls", libText);
  HKEY versions = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path, 0, KEY_READ, &versions) != ERROR_SUCCESS)
    return nullptr;
  wchar_t version[32];
  const bool listed = RegEnumKeyW(versions, 0, version, 32) == ERROR_SUCCESS;
  RegCloseKey(versions);
  if (!listed) return nullptr;
  wchar_t* dot = nullptr;
  const unsigned long major = wcstoul(version, &dot, 16);
  const unsigned long minor = dot && *dot == L'.' ? wcstoul(dot + 1, nullptr, 16) : 0;
  ITypeLib* lib = nullptr;
  if (FAILED(LoadRegTypeLib(libid, static_cast<WORD>(major), static_cast<WORD>(minor), 0, &lib)))
    return nullptr;
  ITypeInfo* cls = nullptr;
  if (FAILED(lib->GetTypeInfoOfGuid(clsid, &cls))) cls = nullptr;
  lib->Release();
  return cls;
}

// Whether a class read from its registered library is a control: its
// coclass says so, else its class key has a Control subkey.
inline bool RegisteredAsControl(const CLSID& clsid, ITypeInfo* cls) {
  TYPEATTR* attr = nullptr;
  if (FAILED(cls->GetTypeAttr(&attr))) return false;
  const bool flagged = (attr->wTypeFlags & TYPEFLAG_FCONTROL) != 0;
  cls->ReleaseTypeAttr(attr);
  if (flagged) return true;
  wchar_t text[64];
  if (!StringFromGUID2(clsid, text, 64)) return false;
  wchar_t path[128];
  swprintf(path, 128, L"CLSID\\%ls\\Control", text);
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

inline int BareWalk(const CLSID& clsid) {
  IOleObject* object = nullptr;
  if (FAILED(
          CoCreateInstance(clsid, nullptr, 7, IID_IOleObject, reinterpret_cast<void**>(&object))))
    object = nullptr;
  LPOLESTR userType = nullptr;
  const HRESULT named = object ? object->GetUserType(USERCLASSTYPE_SHORT, &userType) : E_FAIL;
  if (FAILED(named) || named == OLE_S_USEREG || !userType) {
    // The registry names a class the object did not (or that was not made).
    CoTaskMemFree(userType);
    if (FAILED(OleRegGetUserType(clsid, USERCLASSTYPE_SHORT, &userType))) userType = nullptr;
  }
  CoTaskMemFree(userType);
  int touched = 0;
  IProvideClassInfo* provider = nullptr;
  ITypeInfo* cls = nullptr;
  if (object && SUCCEEDED(object->QueryInterface(IID_IProvideClassInfo,
                                                 reinterpret_cast<void**>(&provider)))) {
    provider->GetClassInfo(&cls);
    provider->Release();
  }
  if (!cls) {
    cls = RegisteredClassInfo(clsid);
    if (cls && !RegisteredAsControl(clsid, cls)) {
      cls->Release();
      cls = nullptr;
    }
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
  if (object) object->Release();
  return touched;
}

}  // namespace ocx
