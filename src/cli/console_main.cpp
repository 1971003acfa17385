// Entry point of the console twin, ocxwrap.com: the same adapters as the
// window, with standard output and error in place of message boxes.
// cmd.exe looks for .com before .exe, so "ocxwrap COMMAND" typed in the
// program's folder runs this one.
#include <windows.h>

#include <string>
#include <vector>

#include "cli/commands.h"
#include "platform/win32/console_win.h"
#include "platform/win32/library_search_win.h"
#include "platform/win32/win32_platform.h"

namespace {

ocx::SystemFolderLibraries systemFolderLibraries __attribute__((init_priority(101)));

}  // namespace

int wmain(int argc, wchar_t** argv) {
  using namespace ocx;
  Win32Platform adapters;
  Win32ConsoleOutput output;

  std::vector<std::string> arguments;
  std::string shown;
  if (!ArgumentsToGbk(argc, argv, &arguments, &shown))
    return cli::ReportUnconvertibleArgument(shown, output);
  return cli::RunCommandLine(arguments, adapters.platform, output);
}
