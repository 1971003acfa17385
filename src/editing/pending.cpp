// Placeholder bodies until the member page lands; this file goes with it.
#include "app/wizard_dialog.h"

namespace ocx {
void WizardDialog::FillMemberPage() {}
void WizardDialog::FillMemberList() {}
int WizardDialog::MemberItemText(MemberKind, int, std::string*) { return -1; }
void WizardDialog::ShowMember(int) {}
void WizardDialog::OnMemberSelChange() {}
void WizardDialog::OnMemberNameChange() {}
void WizardDialog::OnMemberDescriptionChange() {}
void WizardDialog::OnComponentNameChange() {}
void WizardDialog::OnComponentDescriptionChange() {}
void WizardDialog::SyncChecks() {}
void WizardDialog::SetAllStates(std::int32_t) {}
void WizardDialog::EditItemInfo() {}
}  // namespace ocx
