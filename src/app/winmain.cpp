// The program's entry point: the Win32 adapters, the common controls, and
// the one application object, which runs the wizard.
#include <windows.h>
#include <commctrl.h>

#include "app/wrapper_app.h"
#include "platform/platform.h"
#include "platform/win32/control_factory_win.h"
#include "platform/win32/file_win.h"
#include "platform/win32/host_window_win.h"
#include "platform/win32/image_list_win.h"
#include "platform/win32/module_win.h"
#include "platform/win32/registry_win.h"
#include "platform/win32/shell_win.h"
#include "platform/win32/library_search_win.h"
#include "platform/win32/system_win.h"
#include "platform/win32/ui_win.h"

namespace ocx {
namespace {

// Before every other constructor, and before the first library other than
// kernel32 and the C runtime is loaded (they are delay-loaded).
struct SystemFolderLibraries {
  SystemFolderLibraries() { LimitLibrarySearchToSystemFolder(); }
};
SystemFolderLibraries systemFolderLibraries __attribute__((init_priority(101)));

// Built before the entry point runs, in this order, and torn down after it.
Win32Ui ui(GetModuleHandleW(nullptr));
Win32System systemServices;
Win32Controls controls;
Win32Registry registry;
Win32Modules modules;
Win32ImageLists images;
Win32Files files;
// Help files open over the dialog that is on top.
Win32Shell shell([] { return ui.TopDialog(); });
Win32HostWindow hostWindow;
Platform platform{ui,     systemServices, controls, registry,  modules,
                  images, files,          shell,    hostWindow};

WrapperApp theApp(platform);

}  // namespace
}  // namespace ocx

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_TREEVIEW_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  ocx::theApp.InitInstance();
  return 0;
}
