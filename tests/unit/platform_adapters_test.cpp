// The in-memory adapters as rigs of the port contracts (tests/contracts),
// which the Win32 adapters pass too; and the knobs of the fakes that other
// tests turn: folders without room for a temporary file, search folders,
// other spellings of one file, the user's classes laid over the machine's.
#include <gtest/gtest.h>

#include <memory>

#include "contracts/port_contracts.h"
#include "fakes/headless_ports.h"
#include "fixtures/fixture_ids.h"
#include "resources/resource_ids.h"

namespace ocx {
namespace {

// Checks the in-memory adapters in two ways. The tests at the top drive HeadlessFiles and
// HeadlessRegistry directly, for outcomes the shared contracts cannot see or hold. The rigs below
// wrap one fake each behind a contract interface: they set up its state through the fake's own
// knobs and hand out the port under test. The functions at the end give the rigs to the contracts
// as makers. A fixture or rig owns its fake, so nothing carries over from one test to the next.
class HeadlessFilesTest : public testing::Test {
 protected:
  HeadlessFiles files;
  const std::string target = "C:\\Tolvan\\lib\\gauge.opk";
  void SetUp() override { files.Put(target, "old"); }
};

// How a replace went, which the contracts cannot see from outside.
TEST_F(HeadlessFilesTest, AnUnwritableFolderTakesNoNewFileAndRewritesInPlace) {
  // The folder is marked without a trailing backslash and asked about with one; both spellings
  // must mean the same folder, and its parent stays writable.
  files.MakeUnwritable("C:\\Tolvan\\lib");
  EXPECT_FALSE(files.CanWriteIn("C:\\Tolvan\\lib\\"));
  EXPECT_TRUE(files.CanWriteIn("C:\\Tolvan"));

  // No temporary file can be made here, but the target exists, so its bytes are rewritten
  // directly.
  EXPECT_TRUE(files.ReplaceWith(target, "new"));
  EXPECT_EQ(files.lastReplace, HeadlessFiles::LastReplace::InPlace);
  // "newer" has five bytes and the limit is one, so the rewrite breaks off midway. The fake must
  // then put back what the file held just before, which is "new" and no longer "old".
  files.failWriteAfter = 1;
  EXPECT_FALSE(files.ReplaceWith(target, "newer"));
  EXPECT_EQ(files.lastReplace, HeadlessFiles::LastReplace::Restored);
  EXPECT_EQ(files.Get(target), "new");

  // Nothing to rewrite, and no new file can be made there.
  files.failWriteAfter = -1;
  // The byte limit is lifted by now, so this refusal can come only from the folder.
  EXPECT_FALSE(files.ReplaceWith("C:\\Tolvan\\lib\\other.opk", "x"));
  EXPECT_FALSE(files.Exists("C:\\Tolvan\\lib\\other.opk"));
  EXPECT_FALSE(files.MakeFolder("C:\\Tolvan\\lib\\sub"));
  EXPECT_TRUE(files.MakeFolder("C:\\Tolvan\\other"));
  EXPECT_TRUE(files.FolderExists("C:\\Tolvan\\other\\"));
  EXPECT_TRUE(files.FolderExists("C:\\Tolvan"));  // holds a file
  EXPECT_FALSE(files.FolderExists("C:\\Tolvan\\lib\\sub"));
  EXPECT_FALSE(files.FolderExists("C:\\Tolvan\\lib\\target.opk"));
}

TEST_F(HeadlessFilesTest, AFullDiskCountsTheBytesOfTheTemporaryFile) {
  // The limit is inclusive and applies to each replace afresh: the three bytes of "new" fail, then
  // the two bytes of "ne" fit under the same setting. The failure strikes the temporary file, so
  // the target keeps "old" without any restoring.
  files.failWriteAfter = 2;
  EXPECT_FALSE(files.ReplaceWith(target, "new"));
  EXPECT_EQ(files.Get(target), "old");
  EXPECT_TRUE(files.ReplaceWith(target, "ne"));
  EXPECT_EQ(files.lastReplace, HeadlessFiles::LastReplace::Temporary);
}

TEST_F(HeadlessFilesTest, SearchFileLooksInTheFoldersInOrderForBareNames) {
  // One folder ends in a backslash and the others do not; the path found must have exactly one
  // either way.
  files.searchFolders = {"C:\\prog", "C:\\Windows\\system32\\", "D:\\path"};
  files.Put("D:\\path\\tolvan.hlp", "x");
  files.Put("C:\\Windows\\system32\\tolvan.hlp", "x");
  std::string found;
  ASSERT_TRUE(files.SearchFile("TOLVAN.hlp", &found));
  // The folder's place in the list decides, not the order of the Put calls. The name comes back as
  // the caller spelled it, not as the file was stored.
  EXPECT_EQ(found, "C:\\Windows\\system32\\TOLVAN.hlp");
  files.Put("C:\\prog\\tolvan.hlp", "x");
  ASSERT_TRUE(files.SearchFile("tolvan.hlp", &found));
  EXPECT_EQ(found, "C:\\prog\\tolvan.hlp");

  // A name with a folder is looked for there only.
  EXPECT_FALSE(files.SearchFile("E:\\tolvan.hlp", &found));
  // A bare name would give the copy in C:\prog, so this shows that a full path skips the search
  // folders.
  EXPECT_TRUE(files.SearchFile("D:\\path\\tolvan.hlp", &found));
  EXPECT_EQ(found, "D:\\path\\tolvan.hlp");
  EXPECT_FALSE(files.SearchFile("missing.hlp", &found));
}

TEST_F(HeadlessFilesTest, SameFileFollowsOtherSpellings) {
  // Maps one folded path to another, so that the share's spelling leads to the file on the drive.
  files.links[HeadlessFiles::Fold("\\\\server\\c\\Tolvan\\lib\\gauge.opk")] =
      HeadlessFiles::Fold(target);
  // Spellings that differ only in case need no link.
  EXPECT_TRUE(files.SameFile(target, "c:\\tolvan\\LIB\\gauge.opk"));
  EXPECT_TRUE(files.SameFile("\\\\server\\c\\Tolvan\\lib\\gauge.opk", target));
  EXPECT_FALSE(files.SameFile(target, "C:\\Tolvan\\lib\\other.opk"));
  // Equal text is not enough: a file that does not exist is not the same as itself.
  EXPECT_FALSE(files.SameFile("C:\\missing", "C:\\missing"));
}

// Windows reads HKEY_CLASSES_ROOT as the user's classes laid over the
// machine's; Wine 8 shows the machine's alone, so the contract cannot hold
// this and the fake keeps it here.
TEST(HeadlessRegistryTest, TheClassesRootShowsTheUsersClassesOverTheMachines) {
  HeadlessRegistry registry;
  registry.SetDefault(RegistryRoot::ClassesRoot, "CLSID\\{a}", "machine a");
  // The machine has only a subkey of {b}, while the user has {b} itself, so the merged view needs
  // both sides to show the whole key.
  registry.SetDefault(RegistryRoot::ClassesRoot, "CLSID\\{b}\\Control", "");
  registry.SetDefault(RegistryRoot::CurrentUser, "Software\\Classes\\CLSID\\{b}", "user b");
  registry.SetDefault(RegistryRoot::CurrentUser, "Software\\Classes\\CLSID\\{C}", "user c");
  UniqueRegistryKey clsid = OpenKeyHeld(registry, RegistryRoot::ClassesRoot, 0, "CLSID");
  ASSERT_TRUE(clsid);
  std::vector<std::string> names;
  std::string name;
  // EnumKey returns false past the last subkey, which ends the loop. {b} exists on both sides and
  // must be listed once.
  for (std::uint32_t i = 0; registry.EnumKey(clsid.get(), i, &name); ++i) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"{a}", "{b}", "{C}"}));
  std::string value;
  ASSERT_TRUE(registry.QueryDefaultValue(clsid.get(), "{b}", &value));
  EXPECT_EQ(value, "user b") << "the user's key wins";
  // The path is relative to the held CLSID key. The user's {b} has no Control subkey, so only the
  // machine's can be found here.
  EXPECT_TRUE(OpenKeyHeld(registry, RegistryRoot::ClassesRoot, clsid.get(), "{b}\\Control"))
      << "the machine's subkeys show below the user's key";
}

}  // namespace

namespace contracts {
namespace {

class FakeControlsRig : public ControlsRig {
 public:
  FakeControlsRig() {
    // A virtual call in a constructor runs this class's own version, and controls_ is already
    // built by then.
    controls_.AddServerFile(ServerFile(), {{fixture::kPlain.clsid, "Plain"}});
    // A registration of the class elsewhere says nothing of the file's own.
    Guid plain;
    // Parsing and printing the id again gives the key the spelling of GuidToString, whatever the
    // fixture's text looks like. If the text does not parse, no key is added.
    if (GuidFromString(fixture::kPlain.clsid, &plain))
      controls_.controlKeys.insert(GuidToString(plain));
  }
  ControlFactoryPort& Controls() override { return controls_; }
  std::string ServerFile() override { return "C:\\fixtures\\ocxnoevt.ocx"; }
  // Not given to AddServerFile, so the fake has no classes for it.
  std::string NoLibraryFile() override { return "C:\\fixtures\\notamodule.ocx"; }

 private:
  HeadlessControls controls_;
};

class FakeFilesRig : public FilesRig {
 public:
  FileSystemPort& Files() override { return files_; }
  std::string Folder() override { return "C:\\Tolvan\\lib\\"; }
  void Put(const std::string& path, const std::string& bytes) override { files_.Put(path, bytes); }
  void MakeReadOnly(const std::string& path) override { files_.MakeReadOnly(path); }
  // Existing files in the folder can still be rewritten in place; only new ones are refused.
  void ForbidTemporaryFiles(const std::string& folder) override { files_.MakeUnwritable(folder); }
  // A limit of 0 fails at the first byte, and -1 means no limit.
  void FailWrites(bool fail) override { files_.failWriteAfter = fail ? 0 : -1; }
  void AddSearchFolder(const std::string& folder) override {
    files_.searchFolders.push_back(folder);
  }
  // Files in memory have no handles that could lock others out.
  void HoldOpenForWriting(const std::string&) override {}
  // Remembers the path for EndOtherHolder, which needs this call first. Only the latest path is
  // kept, so hold one lock at a time.
  void HoldLockElsewhere(const std::string& path) override {
    files_.locksHeldElsewhere.insert(files_.Key(path));
    held_ = path;
  }
  // Releases the lock but leaves an empty file at its path, so the next taker finds a file that
  // nobody holds.
  void EndOtherHolder() override {
    files_.locksHeldElsewhere.clear();
    files_.Put(held_, std::string());
  }

 private:
  HeadlessFiles files_;
  std::string held_;
};

class FakeRegistryRig : public RegistryRig {
 public:
  RegistryPort& Registry() override { return registry_; }
  std::string Root() override { return "Software\\ocxwrap-test"; }
  // The NULs become part of the counted string: "ab" with trailingNuls 2 is stored as four bytes.
  // The count must not be negative, since the cast would turn it into a huge length.
  void SetDefault(const std::string& path, const std::string& value, int trailingNuls) override {
    registry_.SetDefault(RegistryRoot::CurrentUser, Root() + "\\" + path,
                         value + std::string(static_cast<std::size_t>(trailingNuls), '\0'));
  }
  void CreateKey(const std::string& path) override {
    registry_.CreateKey(RegistryRoot::CurrentUser, Root() + "\\" + path);
  }
  void SetValue(const std::string& path, const std::string& name,
                const std::string& value) override {
    registry_.SetValue(RegistryRoot::CurrentUser, Root() + "\\" + path, name, value);
  }
  // Relative to the classes root, not to Root(), which lies under the current user.
  std::string ClassKey() override { return "ocxwrap-contract"; }
  void WriteClass(const std::string& path, const std::string& value) override {
    registry_.SetDefault(RegistryRoot::ClassesRoot, ClassKey() + "\\" + path, value);
  }

 private:
  HeadlessRegistry registry_;
};

class FakeImageListsRig : public ImageListsRig {
 public:
  // Runs before images_ is destroyed, so a list still alive fails the test that used this rig.
  // Lists must be released before the rig goes.
  ~FakeImageListsRig() override { EXPECT_EQ(images_.LiveLists(), 0); }
  bool Ready() override { return true; }
  ImageListPort& Images() override { return images_; }
  // Handles are mere numbers counted from 1, so 0 is never handed out and there is nothing to
  // free. The size is ignored.
  BitmapHandle MakeBitmap(int, int) override { return ++bitmaps_; }
  void FreeBitmap(BitmapHandle) override {}

 private:
  HeadlessImages images_;
  BitmapHandle bitmaps_ = 0;
};

class FakeModulesRig : public ModulesRig {
 public:
  FakeModulesRig() {
    modules_.Add(WithoutEntryPoints());
    HeadlessModules::Module& failing = modules_.Add(FailingEntryPoints());
    // Both entry points are present but return an HRESULT with the top bit set, which counts as
    // failure; this differs from a module that lacks them.
    for (const char* entry : {"DllRegisterServer", "DllUnregisterServer"})
      failing.entryPoints[entry] = [] { return static_cast<HResult>(0x80004005u); };
    modules_.Add(Pictured()).bitmaps[IDB_OCX] = {};
  }
  // Each module a test opens must be closed again before the rig is destroyed.
  ~FakeModulesRig() override { EXPECT_EQ(modules_.OpenModules(), 0); }
  ModulePort& Modules() override { return modules_; }
  // Never added in the constructor, so the fake knows no module by this path.
  std::string NotAModule() override { return "C:\\fixtures\\notamodule.ocx"; }
  std::string WithoutEntryPoints() override { return "C:\\fixtures\\noregister.dll"; }
  std::string FailingEntryPoints() override { return "C:\\fixtures\\failregister.dll"; }
  std::string Pictured() override { return "C:\\Program Files\\ocxwrap\\ocxwrap.exe"; }

 private:
  HeadlessModules modules_;
};

class FakeSystemRig : public SystemRig {
 public:
  SystemPort& System() override { return system_; }

 private:
  HeadlessSystem system_;
};

class FakeHostWindowRig : public HostWindowRig {
 public:
  HostWindowPort& HostWindow() override { return host_; }
  // Sets both flags on each start, so an earlier behaviour does not linger. With anything but
  // Answers the host runs but does not close.
  void StartHost(HostBehaviour behaviour) override {
    host_.running = true;
    host_.closes = behaviour == HostBehaviour::Answers;
  }
  void StopHost() override { host_.running = false; }

 private:
  HeadlessHostWindow host_;
};

// The maker builds a new Fake at each call, so two tests never share one. It returns the base type
// because the contracts see only the Rig interface.
template <typename Rig, typename Fake>
std::vector<RigMaker<Rig>> Fakes() {
  return {{"Fake", [] { return std::unique_ptr<Rig>(new Fake); }}};
}

}  // namespace

// This and the functions below stand outside the unnamed namespace so that other source files can
// link to them. A program can therefore hold only one definition of each.
std::vector<RigMaker<ControlsRig>> ControlsRigs() {
  return Fakes<ControlsRig, FakeControlsRig>();
}
std::vector<RigMaker<FilesRig>> FilesRigs() {
  return Fakes<FilesRig, FakeFilesRig>();
}
std::vector<RigMaker<RegistryRig>> RegistryRigs() {
  return Fakes<RegistryRig, FakeRegistryRig>();
}
std::vector<RigMaker<ImageListsRig>> ImageListsRigs() {
  return Fakes<ImageListsRig, FakeImageListsRig>();
}
std::vector<RigMaker<ModulesRig>> ModulesRigs() {
  return Fakes<ModulesRig, FakeModulesRig>();
}
std::vector<RigMaker<SystemRig>> SystemRigs() {
  return Fakes<SystemRig, FakeSystemRig>();
}
std::vector<RigMaker<HostWindowRig>> HostWindowRigs() {
  return Fakes<HostWindowRig, FakeHostWindowRig>();
}

}  // namespace contracts
}  // namespace ocx
