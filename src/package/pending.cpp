// Placeholder bodies until package files land; this file goes with it.
#include "app/wizard_dialog.h"

namespace ocx {
bool WizardDialog::SavePackage() { return false; }
void WizardDialog::LoadPackage() {}
void WizardDialog::InstallPackage() {}
void WizardDialog::InstallPackageFile(const std::string&, const std::string&) {}
void WizardDialog::LoadMemory() {}
void WizardDialog::SaveMemory() {}
void WizardDialog::RememberTranslation(const std::string&, const std::string&, const std::string&) {}
}  // namespace ocx
