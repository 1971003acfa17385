// Creating the chosen control once and reading its names and its default
// and event interfaces into the component records.
#include "app/wizard_dialog.h"
#include "text/gbk.h"
#include "typemodel/type_reading.h"
#include "typemodel/type_scopes.h"

namespace ocx {

void WizardDialog::ResetComponent() {
  // The table points into the models, so it goes first.
  table.Clear();
  component.name.clear();
  component.description.clear();
  component.helpFile.clear();
  component.eventModel.Clear();
  component.methodModel.Clear();
  component.propertyModel.Clear();
  dataModified = 0;
  CloseHelp();
}

bool WizardDialog::LoadEventInterface(TypeInfo& typeInfo) {
  if (Failed(ReadInterface(component.eventModel, typeInfo, nullptr))) return false;
  return BuildTranslationTable(typeInfo, MemberKind::Event);
}

bool WizardDialog::LoadDefaultInterface(TypeInfo& typeInfo) {
  if (Failed(ReadInterface(component.methodModel, typeInfo, &component.propertyModel)))
    return false;
  return BuildTranslationTable(typeInfo, MemberKind::Property) &&
         BuildTranslationTable(typeInfo, MemberKind::Method) &&
         BuildTranslationTable(typeInfo, MemberKind::Constant);
}

namespace {

// Library name, documentation string and help file, or false when the class
// has no readable library.
bool LibraryFacts(TypeInfo& classInfo, std::string* name, std::string* doc, std::string* help) {
  TypeLibPtr library;
  if (Failed(classInfo.GetContainingTypeLib(&library)) || !library) return false;
  return Succeeded(library->GetDocumentation(kMemberIdNil, name, doc, help));
}

// Walks the class's implemented interfaces and loads the default event
// interface and the default interface, each at most once, in the class's
// order. Returns the message of the failure, or null on success.
const char* LoadInterfaces(WizardDialog& wizard, TypeInfo& classInfo, const TypeAttr& classAttr) {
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
    if (!(isEvents ? wizard.LoadEventInterface(*iface) : wizard.LoadDefaultInterface(*iface)))
      break;
    message = nullptr;
    if (!isEvents) loaded = true;
  }
  if (message) return message;
  return loaded ? nullptr : "无法找到指定组件的默认接口。";
}

// Everything LoadControl does after its reset; every object it obtains is
// given back when this returns. Returns the message of the failure, or null.
const char* ReadControl(WizardDialog& wizard, const std::string& clsidText) {
  const char* const kLoadFailed = "载入指定OCX组件失败！";
  ComponentInfo& component = wizard.component;
  Guid clsid;
  if (Failed(wizard.platform.controls.ClsidFromString(clsidText, &clsid))) return kLoadFailed;
  RefPtr<ControlObject> control;
  if (Failed(wizard.platform.controls.CreateControl(clsid, &control)) || !control)
    return kLoadFailed;

  std::string userType;
  bool hasText = false;
  if (Failed(control->GetShortUserType(&userType, &hasText)) || !hasText)
    return "获取组件名称失败！";
  component.name = ShortName(userType);

  TypeInfoPtr classInfo;
  if (Failed(control->ProvideClassInfo(&classInfo)) || !classInfo) return "获取组件类型库信息失败！";
  ScopedTypeAttr classAttr(*classInfo);
  if (!classAttr.ok()) return "获取组件类型库信息失败！";

  std::string libName, libDoc, libHelp;
  if (LibraryFacts(*classInfo, &libName, &libDoc, &libHelp)) {
    if (gbk::Contains(component.name, ' ')) component.name = ShortName(libName);
    component.description = libDoc;
    component.helpFile = libHelp;
    if (!component.helpFile.empty() && !wizard.platform.files.Exists(component.helpFile))
      component.helpFile.clear();
  }
  if (component.name.empty()) component.name = "OCX组件";

  return LoadInterfaces(wizard, *classInfo, classAttr.get());
}

}  // namespace

bool WizardDialog::LoadControl(const std::string& clsidText) {
  ResetComponent();
  const char* message = ReadControl(*this, clsidText);
  if (message == nullptr) return true;
  ShowWarning(message);
  return false;
}

}  // namespace ocx
