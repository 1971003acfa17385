// Running out of memory on a huge package or memory file: each operation
// fails with its own message, the wizard is left as after any failed read,
// and it goes on working. The headless files throw std::bad_alloc where a
// file of some hundred MiB under a low address-space limit would.
#include <gtest/gtest.h>

#include <new>

#include "package/installer.h"
#include "package/translation_memory.h"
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
  WizardDialog dlg{p.platform};
  std::unique_ptr<HeadlessWindow> window = p.ui.Open(dlg);

  void SetUp() override {
    p.files.Put(kGood, ReadTestData("dgauge.opk"));
    p.files.Put(kHuge, ReadTestData("dgauge.opk"));
  }
  std::vector<std::string> Load(const char* path) {
    p.ui.QueueFile(path);
    p.ui.ClearLog();
    dlg.LoadPackage();
    return p.ui.MessageTexts();
  }
  void ExpectNoComponentOnFirstStep() {
    EXPECT_FALSE(dlg.CurrentDocument().Loaded());
    EXPECT_EQ(dlg.CurrentDocument().table.CountState(kOn), 0);
    EXPECT_EQ(dlg.Step(), WizardStep::ChooseControl);
    EXPECT_FALSE(dlg.Modified());
  }
  // The wizard still loads a good package afterwards.
  void ExpectStillWorking() {
    EXPECT_EQ(Load(kGood), std::vector<std::string>{});
    EXPECT_TRUE(dlg.CurrentDocument().Loaded());
    EXPECT_EQ(dlg.Step(), WizardStep::DescribeComponent);
  }
};

TEST_F(OutOfMemoryTest, ReadingOrScanningAPackageIsAFailedRead) {
  // Reading the file.
  p.files.exhaustedReads.insert(HeadlessFiles::Fold(kHuge));
  EXPECT_EQ(Load(kHuge), std::vector<std::string>{"读入组件包装支持库文件失败!"});
  ExpectNoComponentOnFirstStep();
  ExpectStillWorking();

  // Scanning it: the control it names runs out while its types are read.
  p.files.exhaustedReads.clear();
  auto factory = p.controls.factories.begin();
  ASSERT_NE(factory, p.controls.factories.end());
  auto real = factory->second;
  factory->second = [](RefPtr<ControlObject>*) -> HResult { throw std::bad_alloc(); };
  EXPECT_EQ(Load(kHuge), std::vector<std::string>{"读入组件包装支持库文件失败!"});
  ExpectNoComponentOnFirstStep();
  factory->second = real;
  ExpectStillWorking();
}

TEST_F(OutOfMemoryTest, WritingAPackageFailsAndKeepsTheOldFileAndTheEdits) {
  ExpectStillWorking();
  window->Type(IDC_COMPONENT_NAME, "新名");
  p.files.Put(kSaved, "old");
  p.files.exhaustedWrites.insert(HeadlessFiles::Fold(kSaved));
  p.ui.QueueFile(kSaved);
  p.ui.ClearLog();
  EXPECT_FALSE(dlg.SavePackage());
  EXPECT_EQ(p.ui.MessageTexts(), std::vector<std::string>{"写出组件包装支持库文件失败!"});
  EXPECT_EQ(p.files.Get(kSaved), "old");
  EXPECT_TRUE(dlg.Modified());
  EXPECT_EQ(dlg.CurrentDocument().component.name, "新名");

  p.files.exhaustedWrites.clear();
  p.ui.QueueFile(kSaved);
  EXPECT_TRUE(dlg.SavePackage());
  EXPECT_FALSE(dlg.Modified());
}

TEST_F(OutOfMemoryTest, InstallingAHugePackageIsAFailedRead) {
  p.registry.SetValue(RegistryRoot::CurrentUser, kHostKey, "Path", "C:\\Tolvan\\lib");
  InstallPorts ports{p.registry, p.files, p.hostWindow, p.system};
  struct NoQuestions : InstallQuestions {
    InstallAnswer Ask(const InstallQuestion&) override { return InstallAnswer::Yes; }
  } questions;
  p.files.exhaustedReads.insert(HeadlessFiles::Fold(kHuge));

  // Through the wizard's install button, and through the copy after a save
  // (the class id known, the file read only to be copied).
  p.ui.QueueFile(kHuge);
  dlg.InstallPackage();
  EXPECT_EQ(p.ui.MessageTexts(), std::vector<std::string>{"读取指定包装支持库文件失败!"});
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
