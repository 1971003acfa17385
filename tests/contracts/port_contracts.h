// One contract per port, run against the in-memory fakes (native tests) and
// against the Win32 adapters (Wine tests), so that a fake cannot drift from
// what Windows does. Each side hands in a rig: the port under test and the
// few ways to arrange the world around it that the contract needs.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/file_port.h"
#include "platform/host_window_port.h"
#include "platform/image_list_port.h"
#include "platform/module_port.h"
#include "platform/registry_port.h"
#include "platform/system_port.h"
#include "platform/type_info_port.h"

namespace ocx::contracts {

class ControlsRig {
 public:
  virtual ~ControlsRig() = default;
  // A control factory ready to create (OLE started where it needs to be).
  virtual ControlFactoryPort& Controls() = 0;
  // Full paths of a server file holding a type library that describes the
  // one class Plain (fixture::kPlain), registered nowhere; and of a file
  // holding no library at all.
  virtual std::string ServerFile() = 0;
  virtual std::string NoLibraryFile() = 0;
};

class FilesRig {
 public:
  virtual ~FilesRig() = default;
  virtual FileSystemPort& Files() = 0;
  // An empty folder of the test's own, GBK, ending in '\\'.
  virtual std::string Folder() = 0;
  virtual void Put(const std::string& path, const std::string& bytes) = 0;
  virtual void MakeReadOnly(const std::string& path) = 0;
  // From now on no temporary file can be made in `folder`.
  virtual void ForbidTemporaryFiles(const std::string& folder) = 0;
  // While on, writing the bytes of the next ReplaceWith fails part way.
  virtual void FailWrites(bool fail) = 0;
  // SearchFile looks for bare names in `folder` too.
  virtual void AddSearchFolder(const std::string& folder) = 0;
  // Keeps `path` open for writing until the rig ends, as a program logging
  // to it does, letting others read and delete it but not write it.
  virtual void HoldOpenForWriting(const std::string& path) = 0;
  // Another holder keeps the lock file `path` open for itself alone until
  // EndOtherHolder, which ends it as a crash would: its file stays behind.
  virtual void HoldLockElsewhere(const std::string& path) = 0;
  virtual void EndOtherHolder() = 0;
};

class RegistryRig {
 public:
  virtual ~RegistryRig() = default;
  virtual RegistryPort& Registry() = 0;
  // A key of the test's own below HKEY_CURRENT_USER (it may not exist yet).
  virtual std::string Root() = 0;
  // Creates `path` below the root with `value` as its default value, stored
  // with `trailingNuls` NULs of its own after the text.
  virtual void SetDefault(const std::string& path, const std::string& value, int trailingNuls) = 0;
  // Creates `path` below the root without a default value.
  virtual void CreateKey(const std::string& path) = 0;
  // Sets the text value `name` of `path` below the root.
  virtual void SetValue(const std::string& path, const std::string& name,
                        const std::string& value) = 0;
  // A class key of the test's own directly below HKEY_CLASSES_ROOT (it may
  // not exist yet), and writing its subkey `path` with `value` as its
  // default value through HKEY_CLASSES_ROOT, as a server registering itself
  // does.
  virtual std::string ClassKey() = 0;
  virtual void WriteClass(const std::string& path, const std::string& value) = 0;
};

class ImageListsRig {
 public:
  virtual ~ImageListsRig() = default;
  // False when the program's own pictures are not to hand.
  virtual bool Ready() = 0;
  virtual ImageListPort& Images() = 0;
  // A bitmap of that size, and freeing it once it has been appended.
  virtual BitmapHandle MakeBitmap(int width, int height) = 0;
  virtual void FreeBitmap(BitmapHandle bitmap) = 0;
};

class ModulesRig {
 public:
  virtual ~ModulesRig() = default;
  virtual ModulePort& Modules() = 0;
  // Full paths of: a file that is no module; a module without the
  // self-registration entry points; one whose entry points both return
  // E_FAIL; a file carrying bitmap resource 7005 (16 by 16), empty when
  // there is none to hand.
  virtual std::string NotAModule() = 0;
  virtual std::string WithoutEntryPoints() = 0;
  virtual std::string FailingEntryPoints() = 0;
  virtual std::string Pictured() = 0;
};

class SystemRig {
 public:
  virtual ~SystemRig() = default;
  virtual SystemPort& System() = 0;
};

enum class HostBehaviour { Answers, Hangs };

class HostWindowRig {
 public:
  virtual ~HostWindowRig() = default;
  virtual HostWindowPort& HostWindow() = 0;
  // Starts the host's main window, which answers a request to close or not.
  virtual void StartHost(HostBehaviour behaviour) = 0;
  // Ends the host started last, if it still runs.
  virtual void StopHost() = 0;
};

// A rig and its name, which ends the name of each case run on it.
template <typename Rig>
struct RigMaker {
  const char* name;
  std::unique_ptr<Rig> (*make)();
};

template <typename Rig>
void PrintTo(const RigMaker<Rig>& maker, std::ostream* out) {
  *out << maker.name;
}

// Each test program defines these: the rigs its contracts run on.
std::vector<RigMaker<ControlsRig>> ControlsRigs();
std::vector<RigMaker<FilesRig>> FilesRigs();
std::vector<RigMaker<RegistryRig>> RegistryRigs();
std::vector<RigMaker<ImageListsRig>> ImageListsRigs();
std::vector<RigMaker<ModulesRig>> ModulesRigs();
std::vector<RigMaker<SystemRig>> SystemRigs();
std::vector<RigMaker<HostWindowRig>> HostWindowRigs();

// The fixture of every contract: a fresh rig for each case.
template <typename Rig>
class Contract : public testing::TestWithParam<RigMaker<Rig>> {
 protected:
  void SetUp() override { rig_ = this->GetParam().make(); }
  void TearDown() override { rig_.reset(); }
  Rig& rig() { return *rig_; }

 private:
  std::unique_ptr<Rig> rig_;
};

template <typename Rig>
std::string RigName(const testing::TestParamInfo<RigMaker<Rig>>& info) {
  return info.param.name;
}

}  // namespace ocx::contracts
