// The translation memory file beside the executable, in a real folder: the
// wizard reads it at start and writes it whole at exit, and a file that was
// locked when it was opened survives being written back.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>

#include "app/wizard_dialog.h"
#include "package/translation_memory.h"
#include "platform/win32/file_win.h"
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
  TranslationMemory taught(files);
  taught.Open(folder.Gbk() + "vextrin.log");
  taught.Remember("Caption", "标题", "文本");
  taught.Save();
  EXPECT_EQ(ReadFileBytes(memoryFile), "##Caption = 标题\r\n文本\r\n\r\n");
  Run([](WizardDialog& dlg) { EXPECT_EQ(dlg.Memory().Entries().Find("Caption"), 0); });
  // The wizard's own exit writes what it read.
  EXPECT_EQ(ReadFileBytes(memoryFile), "##Caption = 标题\r\n文本\r\n\r\n");
}

TEST_F(MemoryUnderWine, AFileLockedWhenOpenedIsMergedIntoWhenSaved) {
  const std::string saved = "##Caption = 标题\r\n文本\r\n\r\n";
  ASSERT_TRUE(WriteFileBytes(memoryFile, saved));
  HANDLE lock = CreateFileW(memoryFile.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  Run([](WizardDialog& dlg) { EXPECT_EQ(dlg.Memory().Entries().Count(), 0); });  // unreadable
  EXPECT_EQ(ReadFileBytes(memoryFile), saved);  // and the exit left it alone

  TranslationMemory memory(files);
  memory.Open(folder.Gbk() + "vextrin.log");
  EXPECT_EQ(memory.Entries().Count(), 0);  // could not be read
  memory.Remember("Index", "索引", "");
  CloseHandle(lock);  // free again by the time the memory is written back
  memory.Save();
  EXPECT_EQ(ReadFileBytes(memoryFile), saved + "##Index = 索引\r\n\r\n\r\n");
}

}  // namespace
}  // namespace ocx
