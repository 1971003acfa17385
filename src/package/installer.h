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

// The answers an install needs from whoever runs it: a person at the
// window, or the options of a command.
class InstallQuestions {
 public:
  virtual ~InstallQuestions() = default;
  // The host is running: true to close it first (the install goes on either way).
  virtual bool CloseRunningHost() = 0;
  // A file of that name is in the host folder already: true to replace it.
  virtual bool Overwrite(const std::string& target) = 0;
  // Another package there names the same control: true to install anyway.
  virtual bool AcceptDuplicate(const std::string& otherPackage) = 0;
};

struct InstallPorts {
  RegistryPort& registry;
  FileSystemPort& files;
  HostWindowPort& hostWindow;
  SystemPort& system;
};

// Copies the package at `path`, which names the control `clsidText`; a
// package an editor saved as UTF-8 or UTF-16 goes into the host folder as
// GBK, the only form the host reads. Done carries the success message to
// show; Cancelled means a question was answered no.
Outcome InstallPackageFile(const InstallPorts& ports, const std::string& path,
                           const std::string& clsidText, InstallQuestions& questions);

// Reads the control a package names, then installs it as above.
Outcome InstallPackage(const InstallPorts& ports, const std::string& path,
                       InstallQuestions& questions);

}  // namespace ocx
