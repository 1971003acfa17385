// The controls of one server file, read and made without the registry: the
// type library inside the file lists them, the file's own class factory
// creates them.
#include <windows.h>
#include <ocidl.h>
#include <oleauto.h>

#include "platform/win32/control_factory_win.h"
#include "platform/win32/file_win.h"
#include "platform/win32/text_win.h"
#include "platform/win32/type_info_win.h"
#include "platform/win32/win_handles.h"

namespace ocx {

namespace {

// REGKIND_NONE loads the library without registering it, so reading a file leaves the registry as
// it was. A success code that comes with no library is turned into TYPE_E_CANTLOADLIBRARY, so
// callers may use the library after checking the result alone.
HRESULT LoadFileLibrary(const std::wstring& fullPath, RefPtr<ITypeLib>* library) {
  HRESULT hr = LoadTypeLibEx(fullPath.c_str(), REGKIND_NONE, library->put());
  if (SUCCEEDED(hr) && !*library) hr = TYPE_E_CANTLOADLIBRARY;
  return hr;
}

// Classes flagged as controls take precedence; the creatable ones are returned only when no class
// has the control flag. With one control and two classes that are just creatable the answer has
// one entry; without the control it has two. A class whose type information cannot be read is
// skipped and the rest are still listed.
void ListClasses(ITypeLib& library, std::vector<ServerFileClass>* classes) {
  std::vector<ServerFileClass> controls, creatable;
  const UINT count = library.GetTypeInfoCount();
  for (UINT index = 0; index < count; ++index) {
    TYPEKIND kind;
    if (FAILED(library.GetTypeInfoType(index, &kind)) || kind != ::TKIND_COCLASS) continue;
    RefPtr<ITypeInfo> info;
    if (FAILED(library.GetTypeInfo(index, info.put())) || !info) continue;
    TYPEATTR* attr = nullptr;
    if (FAILED(info->GetTypeAttr(&attr)) || !attr) continue;
    ServerFileClass entry;
    // The GUID and the flags are copied out here because attr must not be read after
    // ReleaseTypeAttr.
    entry.clsid = GuidToString(FromWinGuid(attr->guid));
    const WORD flags = attr->wTypeFlags;
    info->ReleaseTypeAttr(attr);
    // A class without a readable name is still listed, with its name left empty.
    UniqueBstr name;
    if (SUCCEEDED(library.GetDocumentation(static_cast<INT>(index), name.put(), nullptr, nullptr,
                                           nullptr)) &&
        name)
      entry.name = Narrow(name.get());
    // A class with both flags enters both lists, but as just one list is returned it is not
    // reported twice.
    if (flags & ::TYPEFLAG_FCONTROL) controls.push_back(entry);
    if (flags & ::TYPEFLAG_FCANCREATE) creatable.push_back(entry);
  }
  *classes = controls.empty() ? creatable : controls;
}

class Win32FileControls final : public ControlFactoryPort {
 public:
  Win32FileControls(HMODULE module, RefPtr<ITypeLib> library)
      : module_(module), library_(std::move(library)) {}
  Win32FileControls(const Win32FileControls&) = delete;
  Win32FileControls& operator=(const Win32FileControls&) = delete;

  HResult ClsidFromString(const std::string& text, Guid* clsid) override {
    return ClsidFromText(text, clsid);
  }

  // Calls the module's own DllGetClassObject instead of CoCreateInstance, so the class need not be
  // registered. *control is written only once an object exists; a success code with a null pointer
  // becomes E_NOINTERFACE.
  HResult CreateControl(const Guid& clsid, RefPtr<ControlObject>* control) override {
    using GetClassObject = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
    auto getClassObject = reinterpret_cast<GetClassObject>(
        reinterpret_cast<void*>(GetProcAddress(module_.get(), "DllGetClassObject")));
    if (!getClassObject) return CO_E_ERRORINDLL;
    const CLSID raw = ToWinGuid(clsid);
    RefPtr<IClassFactory> factory;
    HRESULT hr = getClassObject(raw, IID_IClassFactory, factory.put_void());
    if (FAILED(hr)) return hr;
    if (!factory) return E_NOINTERFACE;
    RefPtr<IOleObject> object;
    hr = factory->CreateInstance(nullptr, IID_IOleObject, object.put_void());
    if (FAILED(hr)) return hr;
    if (!object) return E_NOINTERFACE;
    *control = WrapControl(object.Detach());
    return hr;
  }

  HResult RegisteredClassInfo(const Guid& clsid, TypeInfoPtr* classInfo) override {
    RefPtr<ITypeInfo> info;
    HRESULT hr = library_->GetTypeInfoOfGuid(ToWinGuid(clsid), info.put());
    if (FAILED(hr)) return hr;
    if (!info) return TYPE_E_ELEMENTNOTFOUND;
    *classInfo = WrapTypeInfo(info.Detach());
    return S_OK;
  }

  // MEMBERID_NIL asks for the name of the type itself, not of a member. A GUID the library lacks
  // gives REGDB_E_CLASSNOTREG and a class without a name REGDB_E_INVALIDVALUE; text is empty in
  // both cases.
  HResult RegisteredUserType(const Guid& clsid, std::string* text) override {
    text->clear();
    RefPtr<ITypeInfo> info;
    if (FAILED(library_->GetTypeInfoOfGuid(ToWinGuid(clsid), info.put())) || !info)
      return REGDB_E_CLASSNOTREG;
    UniqueBstr name;
    if (SUCCEEDED(info->GetDocumentation(MEMBERID_NIL, name.put(), nullptr, nullptr, nullptr)) &&
        name)
      *text = Narrow(name.get());
    return text->empty() ? REGDB_E_INVALIDVALUE : S_OK;
  }
  // Nothing of an unregistered file is in the registry; a class of its
  // library is a control by its own flag.
  bool RegisteredAsControl(const Guid&) override { return false; }

 private:
  UniqueLibrary module_;  // declared first: the library goes before the module
  RefPtr<ITypeLib> library_;
};

}  // namespace

HResult Win32Controls::ReadServerFile(const std::string& path,
                                      std::vector<ServerFileClass>* classes) {
  // Cleared first, so a failed load leaves no entries of an earlier file.
  classes->clear();
  RefPtr<ITypeLib> library;
  HRESULT hr = LoadFileLibrary(FullPathOf(Widen(path)), &library);
  if (FAILED(hr)) return hr;
  ListClasses(*library, classes);
  return S_OK;
}

std::unique_ptr<ControlFactoryPort> Win32Controls::OpenServerFile(const std::string& path) {
  // The file by its full path: neither the library nor the module is looked
  // for anywhere else.
  const std::wstring fullPath = FullPathOf(Widen(path));
  RefPtr<ITypeLib> library;
  // Loaded before the module, so a file without a readable type library is refused before its
  // DllMain can run.
  if (FAILED(LoadFileLibrary(fullPath, &library))) return nullptr;
  // Beside the server its own libraries are found, as when COM loads it.
  HMODULE module = LoadLibraryExW(fullPath.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!module) return nullptr;
  // The new object takes over the module handle and the library reference.
  return std::make_unique<Win32FileControls>(module, std::move(library));
}

}  // namespace ocx
