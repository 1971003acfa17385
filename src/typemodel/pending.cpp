// Placeholder bodies until type loading lands; this file goes with it.
#include "app/wizard_dialog.h"

namespace ocx {
void WizardDialog::ResetComponent() {
  // Rows go first: a member row holds an unowned pointer into the models cleared below, and would
  // dangle if it outlived them.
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
bool WizardDialog::LoadControl(const std::string&) { return false; }
bool WizardDialog::LoadEventInterface(TypeInfo&) { return false; }
bool WizardDialog::LoadDefaultInterface(TypeInfo&) { return false; }
bool WizardDialog::BuildTranslationTable(TypeInfo&, MemberKind) { return false; }
// Writes to neither output string, so whatever the caller had in them is still there afterwards.
void WizardDialog::LookupMemory(const std::string&, std::string*, std::string*) {}
}  // namespace ocx
