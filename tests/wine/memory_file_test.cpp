// The translation memory file beside the executable, in a real folder: the
// wizard reads it at start and writes it whole at exit, and a file that was
// locked at start-up survives, merged with what the run's saves taught.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>

#include "app/wizard_dialog.h"
#include "naming/translation_memory.h"
#include "platform/win32/file_win.h"
#include "wine/locked_folder.h"
#include "wine/package_support.h"

namespace ocx {
namespace {

using wine_support::ReadFileBytes;
using wine_support::ScratchFolder;
using wine_support::WriteFileBytes;

class MemoryUnderWine : public ::testing::Test {
 protected:
  ScratchFolder folder{L"ocxwrap-memory"};
  HeadlessPlatform p;
  Win32Files files;
  Platform platform{p.ui,     p.system, p.controls, p.registry,  p.modules,
                    p.images, files,    p.shell,    p.hostWindow};
  std::wstring memoryFile = folder.Wide() + L"vextrin.log";

  void SetUp() override { p.system.exePath = folder.Gbk() + "ocxwrap.exe"; }
  // One run of the wizard: start, look, exit.
  void Run(const std::function<void(WizardDialog&)>& during) {
    WizardDialog dlg(platform);
    auto window = p.ui.Open(dlg);
    during(dlg);
    window->CloseBox();
    ASSERT_TRUE(window->IsDestroyed());
  }
};

TEST_F(MemoryUnderWine, WrittenAtExitAndReadAtTheNextStart) {
  Run([](WizardDialog& dlg) { EXPECT_EQ(dlg.Memory().Entries().Count(), 0); });
  EXPECT_EQ(ReadFileBytes(memoryFile), "");
  // What a save teaches the memory, written back as the wizard's exit does.
  TranslationMemory taught(files, p.system);
  taught.Open(folder.Gbk() + "vextrin.log");
  taught.Remember("Caption", "标题", "文本");
  taught.Save();
  EXPECT_EQ(ReadFileBytes(memoryFile), "##Caption = 标题\r\n文本\r\n\r\n");
  Run([](WizardDialog& dlg) { EXPECT_EQ(dlg.Memory().Entries().Find("Caption"), 0); });
  // The wizard's own exit writes what it read.
  EXPECT_EQ(ReadFileBytes(memoryFile), "##Caption = 标题\r\n文本\r\n\r\n");
}

TEST_F(MemoryUnderWine, AFileLockedAtStartIsMergedIntoAtExit) {
  const std::string saved = "##Caption = 标题\r\n文本\r\n\r\n";
  ASSERT_TRUE(WriteFileBytes(memoryFile, saved));
  wine_support::GaugeControl gauge{p};
  const std::string example = folder.Gbk() + "example.opk";
  ASSERT_TRUE(WriteFileBytes(Widen(example), wine_support::ReadTestData("dgauge.opk")));
  // Held by a program that lets nobody else in.
  HANDLE lock = CreateFileW(memoryFile.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  Run([&](WizardDialog& dlg) {
    EXPECT_EQ(dlg.Memory().Entries().Count(), 0);  // could not be read
    // Saving a package teaches the memory the package's names.
    p.ui.QueueFile(example);
    dlg.LoadPackage();
    ASSERT_TRUE(dlg.CurrentDocument().Loaded());
    p.ui.QueueFile(folder.Gbk() + "saved.opk");
    EXPECT_TRUE(dlg.SavePackage());
    EXPECT_GE(dlg.Memory().Entries().Find("Reset"), 0);
    CloseHandle(lock);  // free again by the time the wizard closes
  });
  const std::string written = ReadFileBytes(memoryFile);
  EXPECT_EQ(written.compare(0, saved.size(), saved), 0) << written;
  MemoryEntries entries;
  ParseMemoryText(written, entries);
  ASSERT_GT(entries.Count(), 1);
  EXPECT_EQ(entries.Entry(0).key, "Caption");
  int reset = entries.Find("Reset");
  ASSERT_GE(reset, 0);
  EXPECT_EQ(entries.Entry(reset).name, "复位");
  EXPECT_EQ(entries.Entry(reset).description, "将数值恢复为零。");
}

// Installed where a standard user cannot write: the memory goes to the
// user's own folder, starting from the copy beside the program, and the
// user is told so once.
TEST_F(MemoryUnderWine, FromAFolderNothingCanBeWrittenInTheMemoryMovesToTheUsersFolder) {
  const std::string installed = "##Caption = 标题\r\n文本\r\n\r\n";
  ASSERT_TRUE(WriteFileBytes(memoryFile, installed));
  wine_support::ImmutableFolder program(L"ocxwrap-program", {memoryFile});
  if (!program.Ready()) GTEST_SKIP() << "no folder can be made immutable here";
  wine_support::AppDataMemoryFolder appData;
  p.system.exePath = program.Gbk() + "ocxwrap.exe";
  p.system.appDataDirectory = appData.Parent();
  auto notices = [&] {
    int n = 0;
    for (const std::string& text : p.ui.MessageTexts())
      n += text.find(Narrow(appData.Memory())) != std::string::npos;
    return n;
  };
  Run([&](WizardDialog& dlg) {
    EXPECT_EQ(dlg.Memory().Path(), Narrow(appData.Memory()));
    EXPECT_EQ(dlg.Memory().Entries().Find("Caption"), 0);
  });
  EXPECT_EQ(notices(), 1);
  EXPECT_EQ(ReadFileBytes(appData.Memory()), installed);
  p.ui.ClearLog();
  Run([](WizardDialog& dlg) { EXPECT_EQ(dlg.Memory().Entries().Find("Caption"), 0); });
  EXPECT_EQ(notices(), 0);
}

}  // namespace
}  // namespace ocx
