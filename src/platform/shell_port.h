// Opening documents with their associated program and help files in the
// help viewer.
#pragma once

#include <string>

namespace ocx {

class ShellPort {
 public:
  virtual ~ShellPort() = default;
  // ShellExecute with "open", no parameters, no directory, normal window.
  virtual void OpenDocument(const std::string& path) = 0;
  // WinHelp HELP_FINDER with the wizard window as owner; true on success.
  virtual bool OpenHelpContents(const std::string& helpFile) = 0;
  // WinHelp HELP_QUIT for a file opened above.
  virtual void CloseHelp(const std::string& helpFile) = 0;
};

}  // namespace ocx
