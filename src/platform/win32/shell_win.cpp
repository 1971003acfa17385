/*
 * Passes file names, widened from GBK to UTF-16, to the Windows shell and WinHelp under the window
 * Owner() gives; only OpenHelpContents reports whether its call succeeded.
 */
#include "platform/win32/shell_win.h"

#include <shellapi.h>

#include "platform/win32/text_win.h"

namespace ocx {

void Win32Shell::OpenDocument(const std::string& path) {
  ShellExecuteW(Owner(), L"open", Widen(path).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

bool Win32Shell::OpenHelpContents(const std::string& helpFile) {
  return WinHelpW(Owner(), Widen(helpFile).c_str(), HELP_FINDER, 0) != FALSE;
}

void Win32Shell::CloseHelp(const std::string& helpFile) {
  WinHelpW(Owner(), Widen(helpFile).c_str(), HELP_QUIT, 0);
}

}  // namespace ocx
