// The loaded component's help file: compiled HTML help through the shell,
// anything else in the help viewer, which we close again ourselves.
#include "app/wizard_dialog.h"
#include "text/gbk.h"

namespace ocx {

void WizardDialog::ShowComponentHelp() {
  CloseHelp();
  if (component.helpFile.empty()) return;
  if (gbk::EqualsNoCase(gbk::LastChars(component.helpFile, 4), ".chm")) {
    platform.shell.OpenDocument(component.helpFile);
    return;
  }
  if (platform.shell.OpenHelpContents(component.helpFile)) openHelpFile = component.helpFile;
}

void WizardDialog::CloseHelp() {
  if (openHelpFile.empty()) return;
  platform.shell.CloseHelp(openHelpFile);
  openHelpFile.clear();
}

}  // namespace ocx
