// Prints every name a set of type libraries holds, one "kind<TAB>name<TAB>id"
// line each, so scripts/glossary-count can find the names a starter glossary
// should cover. Nothing is registered: libraries are opened with
// LoadTypeLibEx(REGKIND_NONE).
//   glossary_count file.tlb|module...
//   glossary_count /list-controls     files of the libraries of registered controls
//                                     (HKCR\CLSID\{...} with a Control subkey and a TypeLib)
//   glossary_count /list-registered   files of every library under HKCR\TypeLib
// Listing apart lets the script open each library in a process of its own,
// so one library that brings its loader down costs only itself.
// Kinds: method, property, event, param, const, field. The id is the member
// id in decimal (empty for parameters); stock ids show here so the script can
// leave the names the stock table already covers.
// Each type's members follow a "type<TAB>key" line (its GUID, or library and
// name) so that a type held by several libraries is counted once; restricted members (the IUnknown
// and IDispatch plumbing) are left out. windows.h first: oleauto.h needs its types.
#include <windows.h>

#include <oleauto.h>

#include <cstdio>
#include <cwctype>
#include <set>
#include <string>
#include <vector>

namespace {

std::string Narrow(const wchar_t* text) {
  if (!text) return std::string();
  int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(size > 0 ? size - 1 : 0, '\0');
  if (size > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], size, nullptr, nullptr);
  return out;
}

std::wstring Lower(std::wstring text) {
  for (auto& c : text) c = static_cast<wchar_t>(std::towlower(c));
  return text;
}

std::wstring GuidText(const GUID& guid) {
  wchar_t buffer[64] = {};
  StringFromGUID2(guid, buffer, 64);
  return buffer;
}

void Print(const char* kind, BSTR name, const std::string& id) {
  if (!name || !*name) return;
  std::printf("%s\t%s\t%s\n", kind, Narrow(name).c_str(), id.c_str());
}

std::string IdText(MEMBERID id) {
  return std::to_string(static_cast<long>(id));
}

class Counter {
 public:
  void AddPath(const std::wstring& path) {
    if (path.empty() || !paths_.insert(Lower(path)).second) return;
    ITypeLib* lib = nullptr;
    HRESULT hr = LoadTypeLibEx(path.c_str(), REGKIND_NONE, &lib);
    if (FAILED(hr)) {
      std::fprintf(stderr, "cannot load %s: 0x%08lx\n", Narrow(path.c_str()).c_str(), hr);
      return;
    }
    std::printf("library\t%s\t\n", Narrow(path.c_str()).c_str());
    WalkLibrary(lib);
    lib->Release();
  }

 private:
  void WalkLibrary(ITypeLib* lib) {
    BSTR libName = nullptr;
    lib->GetDocumentation(-1, &libName, nullptr, nullptr, nullptr);
    std::wstring libKey = libName ? libName : L"";
    SysFreeString(libName);
    // Event interfaces are the source interfaces of the library's classes.
    std::set<std::wstring> sources;
    UINT count = lib->GetTypeInfoCount();
    for (UINT i = 0; i < count; ++i) {
      ITypeInfo* info = nullptr;
      if (FAILED(lib->GetTypeInfo(i, &info))) continue;
      TYPEATTR* attr = nullptr;
      if (SUCCEEDED(info->GetTypeAttr(&attr))) {
        if (attr->typekind == TKIND_COCLASS) CollectSources(info, attr, sources);
        info->ReleaseTypeAttr(attr);
      }
      info->Release();
    }
    for (UINT i = 0; i < count; ++i) {
      ITypeInfo* info = nullptr;
      if (FAILED(lib->GetTypeInfo(i, &info))) continue;
      WalkType(info, libKey, sources);
      info->Release();
    }
  }

  static void CollectSources(ITypeInfo* info, const TYPEATTR* attr, std::set<std::wstring>& out) {
    for (UINT i = 0; i < attr->cImplTypes; ++i) {
      INT flags = 0;
      HREFTYPE ref = 0;
      ITypeInfo* impl = nullptr;
      if (FAILED(info->GetImplTypeFlags(i, &flags)) || !(flags & IMPLTYPEFLAG_FSOURCE)) continue;
      if (FAILED(info->GetRefTypeOfImplType(i, &ref)) || FAILED(info->GetRefTypeInfo(ref, &impl)))
        continue;
      TYPEATTR* implAttr = nullptr;
      if (SUCCEEDED(impl->GetTypeAttr(&implAttr))) {
        out.insert(GuidText(implAttr->guid));
        impl->ReleaseTypeAttr(implAttr);
      }
      impl->Release();
    }
  }

  void WalkType(ITypeInfo* info, const std::wstring& libKey,
                const std::set<std::wstring>& sources) {
    TYPEATTR* attr = nullptr;
    if (FAILED(info->GetTypeAttr(&attr))) return;
    BSTR typeName = nullptr;
    info->GetDocumentation(MEMBERID_NIL, &typeName, nullptr, nullptr, nullptr);
    // Types without a GUID (most enumerations) are told apart by library and name.
    std::wstring key = attr->guid == GUID_NULL
                           ? Lower(libKey) + L"." + Lower(typeName ? typeName : L"")
                           : GuidText(attr->guid);
    SysFreeString(typeName);
    if (types_.insert(key).second) {
      std::printf("type\t%s\t\n", Narrow(key.c_str()).c_str());
      bool isEvent = sources.count(GuidText(attr->guid)) > 0;
      switch (attr->typekind) {
        case TKIND_DISPATCH:
        case TKIND_INTERFACE:
        case TKIND_MODULE:
          Functions(info, attr, isEvent);
          Variables(info, attr, attr->typekind == TKIND_MODULE ? "const" : "property");
          break;
        case TKIND_ENUM:
          Variables(info, attr, "const");
          break;
        case TKIND_RECORD:
        case TKIND_UNION:
          Variables(info, attr, "field");
          break;
        default:
          break;
      }
    }
    info->ReleaseTypeAttr(attr);
  }

  static void Functions(ITypeInfo* info, const TYPEATTR* attr, bool isEvent) {
    for (UINT i = 0; i < attr->cFuncs; ++i) {
      FUNCDESC* func = nullptr;
      if (FAILED(info->GetFuncDesc(i, &func))) continue;
      if (!(func->wFuncFlags & FUNCFLAG_FRESTRICTED)) {
        BSTR names[64] = {};
        UINT count = 0;
        info->GetNames(func->memid, names, 64, &count);
        // A property's get and put share the name: count it once, with the get.
        bool property = func->invkind != INVOKE_FUNC;
        bool first =
            !property || func->invkind == INVOKE_PROPERTYGET || !HasGetter(info, attr, func->memid);
        if (first && count > 0)
          Print(isEvent    ? "event"
                : property ? "property"
                           : "method",
                names[0], IdText(func->memid));
        // The put's value parameter is the property itself.
        if (!property || func->invkind == INVOKE_PROPERTYGET)
          for (UINT n = 1; n < count; ++n) Print("param", names[n], "");
        for (UINT n = 0; n < count; ++n) SysFreeString(names[n]);
      }
      info->ReleaseFuncDesc(func);
    }
  }

  static bool HasGetter(ITypeInfo* info, const TYPEATTR* attr, MEMBERID id) {
    bool found = false;
    for (UINT i = 0; i < attr->cFuncs && !found; ++i) {
      FUNCDESC* func = nullptr;
      if (FAILED(info->GetFuncDesc(i, &func))) continue;
      found = func->memid == id && func->invkind == INVOKE_PROPERTYGET;
      info->ReleaseFuncDesc(func);
    }
    return found;
  }

  static void Variables(ITypeInfo* info, const TYPEATTR* attr, const char* kind) {
    for (UINT i = 0; i < attr->cVars; ++i) {
      VARDESC* var = nullptr;
      if (FAILED(info->GetVarDesc(i, &var))) continue;
      if (!(var->wVarFlags & VARFLAG_FRESTRICTED)) {
        BSTR name = nullptr;
        UINT count = 0;
        info->GetNames(var->memid, &name, 1, &count);
        bool constant = var->varkind == VAR_CONST;
        Print(constant ? "const" : kind, name, constant ? "" : IdText(var->memid));
        SysFreeString(name);
      }
      info->ReleaseVarDesc(var);
    }
  }

  std::set<std::wstring> paths_;
  std::set<std::wstring> types_;
};

// Subkey names of an open key.
std::vector<std::wstring> Subkeys(HKEY key) {
  std::vector<std::wstring> out;
  wchar_t name[256];
  for (DWORD i = 0;; ++i) {
    DWORD size = 256;
    if (RegEnumKeyExW(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
      break;
    out.emplace_back(name, size);
  }
  return out;
}

std::wstring DefaultValue(HKEY root, const std::wstring& path) {
  wchar_t buffer[1024] = {};
  LONG size = sizeof buffer;
  if (RegQueryValueW(root, path.c_str(), buffer, &size) != ERROR_SUCCESS) return std::wstring();
  return buffer;
}

// The files of every version and locale of a registered library.
std::vector<std::wstring> LibraryFiles(const std::wstring& libId) {
  std::vector<std::wstring> out;
  HKEY lib = nullptr;
  std::wstring base = L"TypeLib\\" + libId;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, base.c_str(), 0, KEY_READ, &lib) != ERROR_SUCCESS)
    return out;
  for (const auto& version : Subkeys(lib)) {
    HKEY versionKey = nullptr;
    if (RegOpenKeyExW(lib, version.c_str(), 0, KEY_READ, &versionKey) != ERROR_SUCCESS) continue;
    for (const auto& locale : Subkeys(versionKey)) {
      if (locale.empty() || !std::iswdigit(locale[0])) continue;
      std::wstring file = DefaultValue(versionKey, locale + L"\\win32");
      if (!file.empty()) out.push_back(file);
    }
    RegCloseKey(versionKey);
  }
  RegCloseKey(lib);
  return out;
}

std::vector<std::wstring> ControlLibraries() {
  std::set<std::wstring> ids;
  HKEY clsid = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, L"CLSID", 0, KEY_READ, &clsid) != ERROR_SUCCESS) return {};
  for (const auto& name : Subkeys(clsid)) {
    HKEY control = nullptr;
    if (RegOpenKeyExW(clsid, (name + L"\\Control").c_str(), 0, KEY_READ, &control) != ERROR_SUCCESS)
      continue;
    RegCloseKey(control);
    std::wstring libId = DefaultValue(clsid, name + L"\\TypeLib");
    if (!libId.empty()) ids.insert(libId);
  }
  RegCloseKey(clsid);
  std::vector<std::wstring> files;
  for (const auto& id : ids)
    for (const auto& file : LibraryFiles(id)) files.push_back(file);
  return files;
}

std::vector<std::wstring> RegisteredLibraries() {
  std::vector<std::wstring> files;
  HKEY root = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, L"TypeLib", 0, KEY_READ, &root) != ERROR_SUCCESS) return {};
  for (const auto& id : Subkeys(root))
    for (const auto& file : LibraryFiles(id)) files.push_back(file);
  RegCloseKey(root);
  return files;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: glossary_count file... | /list-controls | /list-registered\n");
    return 2;
  }
  CoInitialize(nullptr);
  Counter counter;
  std::wstring first = argv[1];
  if (first == L"/list-controls" || first == L"/list-registered") {
    for (const auto& file : first == L"/list-controls" ? ControlLibraries() : RegisteredLibraries())
      std::printf("%s\n", Narrow(file.c_str()).c_str());
  } else {
    for (int i = 1; i < argc; ++i) counter.AddPath(argv[i]);
  }
  std::fflush(stdout);
  CoUninitialize();
  return 0;
}
