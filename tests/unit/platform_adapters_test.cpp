// The portable path and encoding helpers; the in-memory adapters as rigs of
// the port contracts (tests/contracts), which the Win32 adapters pass too;
// and the knobs of the fakes that other tests turn: folders without room for
// a temporary file, search folders, other spellings of one file.
#include <gtest/gtest.h>

#include <memory>

#include "contracts/port_contracts.h"
#include "fakes/headless_ports.h"
#include "path/path.h"
#include "resources/resource_ids.h"
#include "text/encoding.h"

namespace ocx {
namespace {

// "中文 text" as iconv writes it in each encoding (the GBK form is what a
// narrow literal here compiles to).
const std::string kUtf8("\xE4\xB8\xAD\xE6\x96\x87 text");
const std::string kUtf16Le("\x2D\x4E\x87\x65 \0t\0e\0x\0t\0", 14);
const std::string kUtf16Be("\x4E\x2D\x65\x87\0 \0t\0e\0x\0t", 14);
const std::string kGbk("\xD6\xD0\xCE\xC4 text");

TEST(DetectEncodingTest, ByteOrderMarksThenPlainUnicodeThenGbk) {
  struct Case {
    std::string bytes;
    TextEncoding encoding;
    std::size_t bomLength;
  };
  const Case cases[] = {
      {std::string("\xFF\xFE") + kUtf16Le, TextEncoding::Utf16Le, 2},
      {std::string("\xFE\xFF") + kUtf16Be, TextEncoding::Utf16Be, 2},
      {"\xEF\xBB\xBF" + kUtf8, TextEncoding::Utf8, 3},
      {"\xEF\xBB\xBF", TextEncoding::Utf8, 3},  // a mark and nothing else
      {kUtf8, TextEncoding::Utf8, 0},
      {kGbk, TextEncoding::Gbk, 0},
      {"\xB0\xFC\xD7\xB0", TextEncoding::Gbk, 0},  // 包装: never valid UTF-8
      {"plain ASCII", TextEncoding::Gbk, 0},       // the same bytes either way
      {"", TextEncoding::Gbk, 0},
      {"\xE4\xB8", TextEncoding::Gbk, 0},          // UTF-8 cut short
      {"\xC0\xAF", TextEncoding::Gbk, 0},          // overlong '/'
      {"\xED\xA0\x80", TextEncoding::Gbk, 0},      // a surrogate
      {"\xF4\x90\x80\x80", TextEncoding::Gbk, 0},  // past U+10FFFF
      {"\xF0\x9F\x98\x80", TextEncoding::Gbk, 0},  // four bytes, and no Chinese
  };
  for (const Case& c : cases) {
    DetectedEncoding detected = DetectEncoding(c.bytes);
    EXPECT_EQ(detected.encoding, c.encoding) << testing::PrintToString(c.bytes);
    EXPECT_EQ(detected.bomLength, c.bomLength) << testing::PrintToString(c.bytes);
  }
}

TEST(IsAbsoluteWindowsPathTest, DriveAndBackslashOrServerAndShare) {
  struct Case {
    std::string path;
    bool absolute;
  };
  const Case cases[] = {
      {"C:\\Tolvan", true},
      {"d:\\", true},
      {"C:/Tolvan", true},
      {"\\\\server\\share", true},
      {"\\\\server\\share\\dir\\file.opk", true},
      {"\\\\服务器\\共享", true},
      {"C:", false},
      {"C:Tolvan", false},
      {"\\Tolvan", false},
      {"\\\\server", false},
      {"\\\\server\\", false},
      {"\\\\\\share", false},
      {"Tolvan\\bin", false},
      {"1:\\x", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsAbsoluteWindowsPath(c.path), c.absolute) << c.path;
}

class HeadlessFilesTest : public testing::Test {
 protected:
  HeadlessFiles files;
  const std::string target = "C:\\Tolvan\\lib\\gauge.opk";
  void SetUp() override { files.Put(target, "old"); }
};

// How a replace went, which the contracts cannot see from outside.
TEST_F(HeadlessFilesTest, AnUnwritableFolderTakesNoNewFileAndRewritesInPlace) {
  files.MakeUnwritable("C:\\Tolvan\\lib");
  EXPECT_FALSE(files.CanWriteIn("C:\\Tolvan\\lib\\"));
  EXPECT_TRUE(files.CanWriteIn("C:\\Tolvan"));

  EXPECT_TRUE(files.ReplaceWith(target, "new"));
  EXPECT_EQ(files.lastReplace, HeadlessFiles::LastReplace::InPlace);
  files.failWriteAfter = 1;
  EXPECT_FALSE(files.ReplaceWith(target, "newer"));
  EXPECT_EQ(files.lastReplace, HeadlessFiles::LastReplace::Restored);
  EXPECT_EQ(files.Get(target), "new");

  // Nothing to rewrite, and no new file can be made there.
  files.failWriteAfter = -1;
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
  files.failWriteAfter = 2;
  EXPECT_FALSE(files.ReplaceWith(target, "new"));
  EXPECT_EQ(files.Get(target), "old");
  EXPECT_TRUE(files.ReplaceWith(target, "ne"));
  EXPECT_EQ(files.lastReplace, HeadlessFiles::LastReplace::Temporary);
}

TEST_F(HeadlessFilesTest, SearchFileLooksInTheFoldersInOrderForBareNames) {
  files.searchFolders = {"C:\\prog", "C:\\Windows\\system32\\", "D:\\path"};
  files.Put("D:\\path\\tolvan.hlp", "x");
  files.Put("C:\\Windows\\system32\\tolvan.hlp", "x");
  std::string found;
  ASSERT_TRUE(files.SearchFile("TOLVAN.hlp", &found));
  EXPECT_EQ(found, "C:\\Windows\\system32\\TOLVAN.hlp");
  files.Put("C:\\prog\\tolvan.hlp", "x");
  ASSERT_TRUE(files.SearchFile("tolvan.hlp", &found));
  EXPECT_EQ(found, "C:\\prog\\tolvan.hlp");

  // A name with a folder is looked for there only.
  EXPECT_FALSE(files.SearchFile("E:\\tolvan.hlp", &found));
  EXPECT_TRUE(files.SearchFile("D:\\path\\tolvan.hlp", &found));
  EXPECT_EQ(found, "D:\\path\\tolvan.hlp");
  EXPECT_FALSE(files.SearchFile("missing.hlp", &found));
}

TEST_F(HeadlessFilesTest, SameFileFollowsOtherSpellings) {
  files.links[HeadlessFiles::Fold("\\\\server\\c\\Tolvan\\lib\\gauge.opk")] =
      HeadlessFiles::Fold(target);
  EXPECT_TRUE(files.SameFile(target, "c:\\tolvan\\LIB\\gauge.opk"));
  EXPECT_TRUE(files.SameFile("\\\\server\\c\\Tolvan\\lib\\gauge.opk", target));
  EXPECT_FALSE(files.SameFile(target, "C:\\Tolvan\\lib\\other.opk"));
  EXPECT_FALSE(files.SameFile("C:\\missing", "C:\\missing"));
}

}  // namespace

namespace contracts {
namespace {

class FakeControlsRig : public ControlsRig {
 public:
  ControlFactoryPort& Controls() override { return controls_; }

 private:
  HeadlessControls controls_;
};

class FakeFilesRig : public FilesRig {
 public:
  FileSystemPort& Files() override { return files_; }
  std::string Folder() override { return "C:\\Tolvan\\lib\\"; }
  void Put(const std::string& path, const std::string& bytes) override { files_.Put(path, bytes); }
  void MakeReadOnly(const std::string& path) override { files_.MakeReadOnly(path); }
  void ForbidTemporaryFiles(const std::string& folder) override { files_.MakeUnwritable(folder); }
  void FailWrites(bool fail) override { files_.failWriteAfter = fail ? 0 : -1; }
  void AddSearchFolder(const std::string& folder) override {
    files_.searchFolders.push_back(folder);
  }

 private:
  HeadlessFiles files_;
};

class FakeRegistryRig : public RegistryRig {
 public:
  RegistryPort& Registry() override { return registry_; }
  std::string Root() override { return "Software\\ocxwrap-test"; }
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

 private:
  HeadlessRegistry registry_;
};

class FakeImageListsRig : public ImageListsRig {
 public:
  ~FakeImageListsRig() override { EXPECT_EQ(images_.LiveLists(), 0); }
  bool Ready() override { return true; }
  ImageListPort& Images() override { return images_; }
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
    for (const char* entry : {"DllRegisterServer", "DllUnregisterServer"})
      failing.entryPoints[entry] = [] { return static_cast<HResult>(0x80004005u); };
    modules_.Add(Pictured()).bitmaps[IDB_OCX] = {};
  }
  ~FakeModulesRig() override { EXPECT_EQ(modules_.OpenModules(), 0); }
  ModulePort& Modules() override { return modules_; }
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
  void StartHost(HostBehaviour behaviour) override {
    host_.running = true;
    host_.closes = behaviour == HostBehaviour::Answers;
  }
  void StopHost() override { host_.running = false; }

 private:
  HeadlessHostWindow host_;
};

template <typename Rig, typename Fake>
std::vector<RigMaker<Rig>> Fakes() {
  return {{"Fake", [] { return std::unique_ptr<Rig>(new Fake); }}};
}

}  // namespace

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
