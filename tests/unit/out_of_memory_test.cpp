// Running out of memory on a huge package or memory file: each operation
// fails with its own message, like any failed read or write, and the next
// one works. The headless files throw std::bad_alloc where a file of some
// hundred MiB under a low address-space limit would. (What the wizard does
// after a failed read or write is package_wizard_test's.)
#include <gtest/gtest.h>

#include <new>

#include "package/installer.h"
#include "package/package_file.h"
#include "naming/translation_memory.h"
#include "unit/package_test_support.h"

namespace ocx {
namespace {

using namespace testing_support;

const char kHuge[] = "C:\\in\\huge.opk";
const char kGood[] = "C:\\in\\dgauge.opk";
const char kSaved[] = "C:\\work\\gauge.opk";

class OutOfMemoryTest : public ::testing::Test {
 protected:
  HeadlessPlatform p;
  GaugeControl gauge{p};
  PackagePorts ports{p.files, p.registry, p.modules, p.controls, p.system};

  void SetUp() override {
    p.files.Put(kGood, ReadTestData("dgauge.opk"));
    p.files.Put(kHuge, ReadTestData("dgauge.opk"));
  }
  // The message of a read that must fail, and that it gave no document.
  std::string FailedRead(const char* path) {
    PackageReadResult read = LoadPackageFile(ports, path);
    EXPECT_TRUE(read.outcome.failed());
    EXPECT_FALSE(read.document.Loaded());
    return read.outcome.message;
  }
  // A good package still loads afterwards.
  void ExpectStillWorking() {
    PackageReadResult read = LoadPackageFile(ports, kGood);
    EXPECT_TRUE(read.outcome.ok()) << read.outcome.message;
    EXPECT_TRUE(read.document.Loaded());
  }
};

TEST_F(OutOfMemoryTest, ReadingOrScanningAPackageIsAFailedRead) {
  // Reading the file.
  p.files.exhaustedReads.insert(HeadlessFiles::Fold(kHuge));
  EXPECT_EQ(FailedRead(kHuge), "读入组件包装支持库文件失败!");
  ExpectStillWorking();

  // Scanning it: the control it names runs out while its types are read.
  p.files.exhaustedReads.clear();
  auto factory = p.controls.factories.begin();
  ASSERT_NE(factory, p.controls.factories.end());
  auto real = factory->second;
  factory->second = [](RefPtr<ControlObject>*) -> HResult { throw std::bad_alloc(); };
  EXPECT_EQ(FailedRead(kHuge), "读入组件包装支持库文件失败!");
  factory->second = real;
  ExpectStillWorking();
}

TEST_F(OutOfMemoryTest, WritingAPackageFailsAndKeepsTheOldFile) {
  PackageReadResult read = LoadPackageFile(ports, kGood);
  ASSERT_TRUE(read.outcome.ok());
  read.document.component.name = "新名";
  p.files.Put(kSaved, "old");
  p.files.exhaustedWrites.insert(HeadlessFiles::Fold(kSaved));
  Outcome saved = SavePackageFile(p.files, kSaved, read.document, nullptr);
  EXPECT_TRUE(saved.failed());
  EXPECT_EQ(saved.message, "写出组件包装支持库文件失败!");
  EXPECT_EQ(p.files.Get(kSaved), "old");

  p.files.exhaustedWrites.clear();
  EXPECT_TRUE(SavePackageFile(p.files, kSaved, read.document, nullptr).ok());
  EXPECT_NE(p.files.Get(kSaved).find("新名"), std::string::npos);
}

TEST_F(OutOfMemoryTest, InstallingAHugePackageIsAFailedRead) {
  p.registry.SetValue(RegistryRoot::CurrentUser, kHostKey, "Path", "C:\\Tolvan\\lib");
  InstallPorts ports{p.registry, p.files, p.hostWindow, p.system};
  struct NoQuestions : InstallQuestions {
    InstallAnswer Ask(const InstallQuestion&) override { return InstallAnswer::Yes; }
  } questions;
  p.files.exhaustedReads.insert(HeadlessFiles::Fold(kHuge));

  // As the install button does (the class id read from the file), and as
  // the copy after a save does (the class id known, the file read only to
  // be copied).
  Outcome installed = ocx::InstallPackage(ports, kHuge, questions);
  EXPECT_TRUE(installed.failed());
  EXPECT_EQ(installed.message, "读取指定包装支持库文件失败!");
  Outcome copied = InstallPackageFile(ports, kHuge, kGaugeClsid, questions);
  EXPECT_FALSE(copied.ok());
  EXPECT_EQ(copied.message, "读取指定包装支持库文件失败!");
  EXPECT_FALSE(p.files.Has("C:\\Tolvan\\lib\\huge.opk"));

  // A huge package already in the host folder is passed over in the
  // duplicate scan; the install goes on.
  std::string clsid = "x";
  EXPECT_FALSE(ReadPackageClsid(p.files, p.system, kHuge, &clsid));
  EXPECT_EQ(clsid, "");
  p.files.Put("C:\\Tolvan\\lib\\other.opk", "x");
  p.files.exhaustedReads = {HeadlessFiles::Fold("C:\\Tolvan\\lib\\other.opk")};
  EXPECT_TRUE(ocx::InstallPackage(ports, kGood, questions).ok());
  EXPECT_TRUE(p.files.Has("C:\\Tolvan\\lib\\dgauge.opk"));
}

TEST(OutOfMemoryMemoryTest, AHugeMemoryFileIsLeftAsItIs) {
  const char kMemory[] = "C:\\Program Files\\ocxwrap\\vextrin.log";
  const std::string old = "##Caption = 标题\r\n说明\r\n\r\n";
  HeadlessFiles files;
  HeadlessSystem system;
  files.Put(kMemory, old);
  files.exhaustedReads.insert(HeadlessFiles::Fold(kMemory));

  // Read at start: nothing remembered, and the file is never written over.
  TranslationMemory memory(files, system);
  memory.Open(kMemory);
  EXPECT_EQ(memory.Entries().Count(), 0);
  memory.Remember("Value", "值", "");
  memory.Save();
  files.exhaustedReads.clear();
  EXPECT_EQ(files.Get(kMemory), old);

  // Written at exit: the file stays as it was, and the memory keeps its entries.
  TranslationMemory next(files, system);
  next.Open(kMemory);
  next.Remember("Value", "值", "");
  files.exhaustedWrites.insert(HeadlessFiles::Fold(kMemory));
  next.Save();
  EXPECT_EQ(files.Get(kMemory), old);
  EXPECT_EQ(next.Entries().Count(), 2);
}

}  // namespace
}  // namespace ocx
