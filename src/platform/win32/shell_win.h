// Documents opened with their associated program, and help files in the
// help viewer, owned by the wizard's window.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "platform/shell_port.h"

namespace ocx {

class Win32Shell : public ShellPort {
 public:
  // `owner` names the window the help viewer belongs to (the wizard's);
  // without one, the active window.
  explicit Win32Shell(std::function<HWND()> owner = nullptr) : owner_(std::move(owner)) {}
  void OpenDocument(const std::string& path) override;
  bool OpenHelpContents(const std::string& helpFile) override;
  void CloseHelp(const std::string& helpFile) override;

 private:
  HWND Owner() const { return owner_ ? owner_() : GetActiveWindow(); }
  std::function<HWND()> owner_;
};

}  // namespace ocx
