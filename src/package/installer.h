// Installing a package file: copying it into the host's support-library
// directory after the running-host, overwrite and duplicate-control
// questions.
#pragma once

#include <string>

#include "platform/file_port.h"
#include "platform/host_window_port.h"
#include "platform/registry_port.h"
#include "platform/system_port.h"
#include "base/outcome.h"

namespace ocx {

// The window class of the host's main frame, found to tell it is running.
constexpr char kHostWindowClass[] = "TolvanNewFrame";

// Reads the file and the class id it names, as PackageClassId reads it
// (empty when it names none); false when the file cannot be read.
bool ReadPackageClsid(FileSystemPort& files, SystemPort& system, const std::string& path,
                      std::string* clsid);

// The questions an install asks, worded once for whoever answers them: a
// person at the window, or the options of a command.
enum class InstallQuestionKind { CloseHost, Overwrite, Duplicate };
struct InstallQuestion {
  InstallQuestionKind kind;
  std::string text;
  int defaultButton;  // 1: Yes is the default, 2: No
};
// Stop ends the install where it stands, even where No would go on (a
// running host, which a person may leave open).
enum class InstallAnswer { Yes, No, Stop };

class InstallQuestions {
 public:
  virtual ~InstallQuestions() = default;
  virtual InstallAnswer Ask(const InstallQuestion& question) = 0;
};

struct InstallPorts {
  RegistryPort& registry;
  FileSystemPort& files;
  HostWindowPort& hostWindow;
  SystemPort& system;
};

// Copies the package at `path`, which names the control `clsidText`, into
// `hostDirectory` (ending in a backslash), or, when that is empty, into the
// folder the host's registry entry names; a package an editor saved as
// UTF-8 or UTF-16 goes into the host folder as GBK, the only form the host
// reads. Done carries the success message to show; Cancelled means a
// question was answered no (or stopped).
Outcome InstallPackageFile(const InstallPorts& ports, const std::string& path,
                           const std::string& clsidText, InstallQuestions& questions,
                           const std::string& hostDirectory = std::string());

// Reads the control a package names, then installs it as above.
Outcome InstallPackage(const InstallPorts& ports, const std::string& path,
                       InstallQuestions& questions,
                       const std::string& hostDirectory = std::string());

}  // namespace ocx
