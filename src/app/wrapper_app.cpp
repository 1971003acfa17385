/*
 * Brackets the wizard's life with starting and ending OLE, and shows a message instead when OLE
 * cannot start.
 */
#include "app/wrapper_app.h"

#include "app/wizard_dialog.h"
#include "path/path_parts.h"

namespace ocx {

bool WrapperApp::InitInstance() {
  if (!platform_.system.InitializeOle()) {
    MessageRequest request;
    request.text = "初始化COM库失败!";
    request.title = TitleOf(platform_.system.ExecutablePath());
    request.buttons = MessageButtons::Ok;
    request.icon = MessageIcon::Exclamation;
    platform_.ui.ShowMessage(request);
    return false;
  }
  {
    // The inner block destroys the dialog and all it owns before OLE is ended.
    WizardDialog wizard(platform_);
    wizard.DoModal(platform_.ui);
  }
  platform_.system.UninitializeOle();
  return false;
}

}  // namespace ocx
