// Entry point of the console twin, ocxwrap.com: the same adapters as the
// window, with standard output and error in place of message boxes.
// cmd.exe looks for .com before .exe, so "ocxwrap COMMAND" typed in the
// program's folder runs this one.
#include <windows.h>

#include <string>
#include <vector>

#include "cli/commands.h"
#include "platform/platform.h"
#include "platform/win32/console_win.h"
#include "platform/win32/control_factory_win.h"
#include "platform/win32/file_win.h"
#include "platform/win32/host_window_win.h"
#include "platform/win32/image_list_win.h"
#include "platform/win32/library_search_win.h"
#include "platform/win32/module_win.h"
#include "platform/win32/registry_win.h"
#include "platform/win32/shell_win.h"
#include "platform/win32/system_win.h"
#include "platform/win32/ui_win.h"

namespace {

// Before every other constructor, and before the first library other than
// kernel32 and the C runtime is loaded (they are delay-loaded).
struct SystemFolderLibraries {
  SystemFolderLibraries() { ocx::LimitLibrarySearchToSystemFolder(); }
};
SystemFolderLibraries systemFolderLibraries __attribute__((init_priority(101)));

}  // namespace

int wmain(int argc, wchar_t** argv) {
  using namespace ocx;
  Win32Ui ui(GetModuleHandleW(nullptr));
  Win32System systemServices;
  Win32Controls controls;
  Win32Registry registry;
  Win32Modules modules;
  Win32ImageLists images;
  Win32Files files;
  Win32Shell shell;
  Win32HostWindow hostWindow;
  Platform platform{ui,     systemServices, controls, registry,  modules,
                    images, files,          shell,    hostWindow};
  Win32ConsoleOutput output;

  std::vector<std::string> arguments;
  std::string shown;
  if (!ArgumentsToGbk(argc, argv, &arguments, &shown))
    return cli::ReportUnconvertibleArgument(shown, output);
  return cli::RunCommandLine(arguments, platform, output);
}
