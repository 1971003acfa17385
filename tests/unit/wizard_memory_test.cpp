// What the window says of the translation memory and the glossary: where
// the memory is kept, files it cannot use (once, a box each) and a memory it
// could not write back at exit.
#include <gtest/gtest.h>

#include "app/wizard_dialog.h"
#include "naming/glossary.h"
#include "package/package_file.h"
#include "typemodel/load_control.h"
#include "unit/package_test_support.h"

namespace ocx {
namespace {

using namespace testing_support;

const char kMemory[] = "C:\\Program Files\\ocxwrap\\vextrin.log";
const char kGlossary[] = "C:\\Program Files\\ocxwrap\\glossary.txt";

TEST(WizardMemoryTest, TheWizardSaysOnceWhereTheMemoryIsKept) {
  HeadlessPlatform p;
  p.system.appDataDirectory = "C:\\Users\\li\\AppData\\Roaming\\";
  p.files.MakeUnwritable("C:\\Program Files\\ocxwrap\\");
  for (int run = 0; run < 2; ++run) {
    p.ui.ClearLog();
    WizardDialog dlg(p.platform);
    std::unique_ptr<HeadlessWindow> window = p.ui.Open(dlg);
    std::vector<std::string> shown = p.ui.MessageTexts();
    if (run == 0) {
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0],
                "程序所在的文件夹不能写入，记忆的翻译将保存在 "
                "C:\\Users\\li\\AppData\\Roaming\\ocxwrap\\vextrin.log 中。");
    } else {
      EXPECT_TRUE(shown.empty());
    }
    window->CloseBox();
  }
}

TEST(WizardMemoryTest, AnUnusableMemoryOrGlossaryIsSaidOnceInABoxEach) {
  const std::string aside = "C:\\Program Files\\ocxwrap\\vextrin.unreadable.log";
  HeadlessPlatform p;
  p.files.Put(kGlossary, "##Caption = 标题\r\n\r\n\r\n");
  p.files.MakeUnreadable(kGlossary);
  p.files.Put(kMemory, "no entry in here");
  const std::vector<std::string> expected = {"翻译记忆文件 " + std::string(kMemory) +
                                                 " 中读不出任何翻译，已改名为 " + aside +
                                                 " 保留；新记忆的翻译将保存在 " + kMemory + " 中。",
                                             UnreadableGlossaryNotice(kGlossary)};
  {
    WizardDialog dlg(p.platform);
    std::unique_ptr<HeadlessWindow> window = p.ui.Open(dlg);
    EXPECT_EQ(p.ui.MessageTexts(), expected);
    window->CloseBox();
    EXPECT_EQ(p.ui.MessageTexts(), expected);  // nothing more at exit
  }
  EXPECT_EQ(p.files.Get(aside), "no entry in here");
  EXPECT_EQ(p.files.Get(kMemory), "");  // the new memory, empty so far
}

// A memory that cannot be written back loses what the run taught it: that
// is said at exit; a run that taught nothing loses nothing and says nothing.
TEST(WizardMemoryTest, AMemoryThatCannotBeWrittenBackIsSaidAtExitWhenTheRunTaughtIt) {
  HeadlessPlatform p;
  GaugeControl gauge(p);
  p.files.Put(kGlossary, "##Style = 样式\r\n\r\n\r\n");
  p.files.Put(kMemory, "##Caption = 标题\r\n\r\n\r\n");
  p.files.MakeReadOnly(kMemory);
  {
    WizardDialog dlg(p.platform);
    std::unique_ptr<HeadlessWindow> window = p.ui.Open(dlg);
    window->CloseBox();
  }
  EXPECT_TRUE(p.ui.MessageTexts().empty());

  // A package with a name of the user's own, which the memory learns when
  // the window saves it.
  LoadedControl loaded = LoadControl(ControlPorts{p.controls, p.files}, kGaugeClsid, nullptr);
  ASSERT_TRUE(loaded.outcome.ok());
  TranslationKind& properties = loaded.document.table[MemberKind::Property];
  properties.Row(properties.FindRow("_DGauge.Style")).name = "外观";
  ASSERT_TRUE(SavePackageFile(p.files, "C:\\gauge.opk", loaded.document, nullptr).ok());
  {
    WizardDialog dlg(p.platform);
    std::unique_ptr<HeadlessWindow> window = p.ui.Open(dlg);
    p.ui.QueueFile("C:\\gauge.opk");
    dlg.LoadPackage();
    p.ui.QueueFile("C:\\saved.opk");
    ASSERT_TRUE(dlg.SavePackage());
    p.ui.ClearLog();
    window->CloseBox();
  }
  EXPECT_EQ(p.ui.MessageTexts(),
            std::vector<std::string>{"写出翻译记忆文件失败!（" + std::string(kMemory) + "）"});
  EXPECT_EQ(p.files.Get(kMemory), "##Caption = 标题\r\n\r\n\r\n");
}

// The wizard keeps the memory beside the program and writes it at exit.
TEST(WizardMemoryTest, TheWizardKeepsTheFileBesideTheProgram) {
  HeadlessPlatform p;
  {
    WizardDialog dlg(p.platform);
    std::unique_ptr<HeadlessWindow> window = p.ui.Open(dlg);
    EXPECT_EQ(dlg.Memory().Path(), kMemory);
    EXPECT_EQ(dlg.Memory().Entries().Count(), 0);
    window->CloseBox();
    ASSERT_TRUE(window->IsDestroyed());
  }
  ASSERT_TRUE(p.files.Has(kMemory));
  EXPECT_EQ(p.files.Get(kMemory), "");
}

}  // namespace
}  // namespace ocx
