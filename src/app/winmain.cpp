// The program's entry point: the Win32 adapters, the common controls, and
// the one application object, which runs the wizard.
#include <windows.h>
#include <commctrl.h>

#include "app/wrapper_app.h"
#include "platform/win32/library_search_win.h"
#include "platform/win32/win32_platform.h"

namespace ocx {
namespace {

SystemFolderLibraries systemFolderLibraries __attribute__((init_priority(101)));

// Built before the entry point runs and torn down after it.
Win32Platform adapters;

WrapperApp theApp(adapters.platform);

}  // namespace
}  // namespace ocx

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_TREEVIEW_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  ocx::theApp.InitInstance();
  return 0;
}
