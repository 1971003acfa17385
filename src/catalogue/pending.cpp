// Placeholder bodies until the catalogue lands; this file goes with it.
#include "app/wizard_dialog.h"

namespace ocx {
void WizardDialog::RefreshCatalogue() {}
void WizardDialog::ShowCataloguePath() {}
bool WizardDialog::HasServerKey(RegistryKey) { return false; }
void WizardDialog::RegisterControl() {}
void WizardDialog::UnregisterControl() {}
void WizardDialog::ShowComponentHelp() {}
void WizardDialog::CloseHelp() {}
}  // namespace ocx
