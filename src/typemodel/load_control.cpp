// Creating the chosen control once and reading its names and its default
// and event interfaces into a document.
#include "typemodel/load_control.h"

#include "path/path.h"
#include "text/gbk.h"
#include "typemodel/type_reading.h"
#include "typemodel/type_scopes.h"

namespace ocx {

namespace {

const char kLoadFailed[] = "载入指定OCX组件失败！";
const char kNoName[] = "获取组件名称失败！";
const char kNoClassInfo[] = "获取组件类型库信息失败！";

// Library name, documentation string and help file, or false when the class
// has no readable library.
bool LibraryFacts(TypeInfo& classInfo, std::string* name, std::string* doc, std::string* help) {
  TypeLibPtr library;
  if (Failed(classInfo.GetContainingTypeLib(&library)) || !library) return false;
  return Succeeded(library->GetDocumentation(kMemberIdNil, name, doc, help));
}

// The help file a library names, if it can be found: a path as it is, a bare
// name (as libraries often give it) where Windows would look for it.
std::string FoundHelpFile(FileSystemPort& files, const std::string& helpFile) {
  if (helpFile.empty()) return std::string();
  if (HasFolder(helpFile)) return files.Exists(helpFile) ? helpFile : std::string();
  std::string fullPath;
  return files.SearchFile(helpFile, &fullPath) ? fullPath : std::string();
}

bool LoadEventInterface(Document& document, TypeInfo& typeInfo, const NameSuggestions* suggestions,
                        const NameSuggestions* fallback) {
  if (Failed(ReadInterface(document.component.eventModel, typeInfo, nullptr))) return false;
  return BuildTranslationRows(document, typeInfo, MemberKind::Event, suggestions, fallback);
}

bool LoadDefaultInterface(Document& document, TypeInfo& typeInfo,
                          const NameSuggestions* suggestions, const NameSuggestions* fallback) {
  ComponentInfo& component = document.component;
  if (Failed(ReadInterface(component.methodModel, typeInfo, &component.propertyModel)))
    return false;
  return BuildTranslationRows(document, typeInfo, MemberKind::Property, suggestions, fallback) &&
         BuildTranslationRows(document, typeInfo, MemberKind::Method, suggestions, fallback) &&
         BuildTranslationRows(document, typeInfo, MemberKind::Constant, suggestions, fallback);
}

// Walks the class's implemented interfaces and loads the default event
// interface and the default interface, each at most once, in the class's
// order. Returns the message of the failure, or null on success.
const char* LoadInterfaces(Document& document, TypeInfo& classInfo, const TypeAttr& classAttr,
                           const NameSuggestions* suggestions, const NameSuggestions* fallback) {
  const char* message = nullptr;
  bool eventsTried = false;
  bool defaultTried = false;
  bool loaded = false;
  for (unsigned i = 0; i < classAttr.cImplTypes; ++i) {
    if (eventsTried && defaultTried) break;
    int flags = 0;
    if (Failed(classInfo.GetImplTypeFlags(i, &flags))) continue;
    const int masked = flags & (kImplTypeDefault | kImplTypeSource | kImplTypeRestricted);
    const bool isEvents = masked == (kImplTypeDefault | kImplTypeSource);
    if (!isEvents && masked != kImplTypeDefault) continue;
    bool& tried = isEvents ? eventsTried : defaultTried;
    if (tried) continue;
    tried = true;
    message = isEvents ? "获取指定组件的默认事件接口失败!" : "获取指定组件的默认对外接口失败!";
    HRefType ref = 0;
    TypeInfoPtr iface;
    if (Failed(classInfo.GetRefTypeOfImplType(i, &ref))) break;
    if (Failed(classInfo.GetRefTypeInfo(ref, &iface)) || !iface) break;
    if (!(isEvents ? LoadEventInterface(document, *iface, suggestions, fallback)
                   : LoadDefaultInterface(document, *iface, suggestions, fallback)))
      break;
    message = nullptr;
    if (!isEvents) loaded = true;
  }
  if (message) return message;
  return loaded ? nullptr : "无法找到指定组件的默认接口。";
}

// The component's name as the control gives it, else as the registry holds
// it; false when neither knows one. A control that answers OLE_S_USEREG
// asks for the registry's.
bool UserTypeOf(ControlFactoryPort& controls, const Guid& clsid, ControlObject* control,
                std::string* userType) {
  if (control) {
    bool hasText = false;
    HResult hr = control->GetShortUserType(userType, &hasText);
    if (Succeeded(hr) && hr != kOleSUseReg && hasText) return true;
  }
  userType->clear();
  return Succeeded(controls.RegisteredUserType(clsid, userType)) && !userType->empty();
}

// The library's facts and the interfaces of a class whose attributes were read.
const char* ReadClass(const ControlPorts& ports, TypeInfo& classInfo, const TypeAttr& classAttr,
                      const NameSuggestions* suggestions, const NameSuggestions* fallback,
                      Document& document) {
  ComponentInfo& component = document.component;
  std::string libName, libDoc, libHelp;
  if (LibraryFacts(classInfo, &libName, &libDoc, &libHelp)) {
    if (gbk::Contains(component.name, ' ')) component.name = ShortName(libName);
    component.description = libDoc;
    if (ports.helpFile == HelpFileLookup::Search)
      component.helpFile = FoundHelpFile(ports.files, libHelp);
  }
  if (component.name.empty()) component.name = "OCX组件";
  return LoadInterfaces(document, classInfo, classAttr, suggestions, fallback);
}

// The class's registered library stands in where the control cannot tell,
// but only for a class that says it is a control (a Control subkey, or a
// coclass its library declares one): any other class with a library, an XML
// document say, is no control the host could use. `failure` otherwise.
const char* ReadRegisteredClass(const ControlPorts& ports, const Guid& clsid, const char* failure,
                                const NameSuggestions* suggestions, const NameSuggestions* fallback,
                                Document& document) {
  TypeInfoPtr registered;
  if (Failed(ports.controls.RegisteredClassInfo(clsid, &registered)) || !registered) return failure;
  ScopedTypeAttr classAttr(*registered);
  if (!classAttr.ok()) return failure;
  if (!(classAttr->wTypeFlags & kTypeFlagControl) && !ports.controls.RegisteredAsControl(clsid))
    return failure;
  return ReadClass(ports, *registered, classAttr.get(), suggestions, fallback, document);
}

// Everything LoadControl does; every object it obtains is given back when
// this returns. Returns the message of the failure, or null.
const char* ReadControl(const ControlPorts& ports, const std::string& clsidText,
                        const NameSuggestions* suggestions, const NameSuggestions* fallback,
                        Document& document) {
  ComponentInfo& component = document.component;
  Guid clsid;
  if (Failed(ports.controls.ClsidFromString(clsidText, &clsid))) return kLoadFailed;
  // A ProgID names the class too, but the package must record the class id
  // itself; a braced class id keeps the spelling it was given.
  Guid spelled;
  if (!GuidFromString(clsidText, &spelled)) component.clsid = GuidToString(clsid);
  // A control that cannot be made here (a licensed one, a server that will
  // not start, an object without IOleObject) is read from its registered
  // type library instead; its name then comes from the registry. Where that
  // cannot stand in either, the load failed as it always has: nothing was
  // created, whatever else the registry lacks.
  RefPtr<ControlObject> control;
  const bool created = Succeeded(ports.controls.CreateControl(clsid, &control)) && control;
  if (!created) control.Reset();

  std::string userType;
  if (!UserTypeOf(ports.controls, clsid, control.get(), &userType))
    return created ? kNoName : kLoadFailed;
  component.name = ShortName(userType);

  if (control) {
    TypeInfoPtr own;
    if (Succeeded(control->ProvideClassInfo(&own)) && own) {
      ScopedTypeAttr ownAttr(*own);
      if (ownAttr.ok())
        return ReadClass(ports, *own, ownAttr.get(), suggestions, fallback, document);
    }
  }
  return ReadRegisteredClass(ports, clsid, created ? kNoClassInfo : kLoadFailed, suggestions,
                             fallback, document);
}

// The rows carry what the editing needs; the members give their type
// descriptions back, so that nothing of the control's library is held for
// as long as the document lives.
void ReleaseTypeInfo(ComponentInfo& component) {
  for (InterfaceModel* model :
       {&component.propertyModel, &component.methodModel, &component.eventModel})
    for (MemberInfo& member : model->members) member.typeInfo.Reset();
}

}  // namespace

LoadedControl LoadControl(const ControlPorts& ports, const std::string& clsidText,
                          const NameSuggestions* suggestions, const NameSuggestions* fallback) {
  LoadedControl result;
  result.document.component.clsid = clsidText;
  if (const char* message = ReadControl(ports, clsidText, suggestions, fallback, result.document)) {
    // Whatever was read half-way is forgotten with the failure.
    result.document.Clear();
    result.outcome = Outcome::Failed(message);
  }
  ReleaseTypeInfo(result.document.component);
  return result;
}

}  // namespace ocx
