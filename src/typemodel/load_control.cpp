// Creating the chosen control once and reading its names and its default
// and event interfaces into a document.
#include "typemodel/load_control.h"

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

bool LoadEventInterface(Document& document, TypeInfo& typeInfo,
                        const NameSuggestions* suggestions, const NameSuggestions* fallback) {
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

// Everything LoadControl does; every object it obtains is given back when
// this returns. Returns the message of the failure, or null.
const char* ReadControl(const ControlPorts& ports, const std::string& clsidText,
                        const NameSuggestions* suggestions, const NameSuggestions* fallback, Document& document) {
  ComponentInfo& component = document.component;
  Guid clsid;
  if (Failed(ports.controls.ClsidFromString(clsidText, &clsid))) return kLoadFailed;
  // A ProgID names the class too, but the package must record the class id
  // itself; a braced class id keeps the spelling it was given.
  Guid spelled;
  if (!GuidFromString(clsidText, &spelled)) component.clsid = GuidToString(clsid);
  RefPtr<ControlObject> control;
  if (Failed(ports.controls.CreateControl(clsid, &control)) || !control) return kLoadFailed;

  std::string userType;
  bool hasText = false;
  if (Failed(control->GetShortUserType(&userType, &hasText)) || !hasText) return kNoName;
  component.name = ShortName(userType);

  TypeInfoPtr classInfo;
  if (Failed(control->ProvideClassInfo(&classInfo)) || !classInfo) return kNoClassInfo;
  ScopedTypeAttr classAttr(*classInfo);
  if (!classAttr.ok()) return kNoClassInfo;

  std::string libName, libDoc, libHelp;
  if (LibraryFacts(*classInfo, &libName, &libDoc, &libHelp)) {
    if (gbk::Contains(component.name, ' ')) component.name = ShortName(libName);
    component.description = libDoc;
    component.helpFile = libHelp;
    if (!component.helpFile.empty() && !ports.files.Exists(component.helpFile))
      component.helpFile.clear();
  }
  if (component.name.empty()) component.name = "OCX组件";

  return LoadInterfaces(document, *classInfo, classAttr.get(), suggestions, fallback);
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
  return result;
}

}  // namespace ocx
