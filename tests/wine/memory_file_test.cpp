// The translation memory file beside the executable, in a real folder: an
// exit writes it whole, and a file that was locked at start-up survives.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>

#include "platform/win32/file_win.h"
#include "unit/package_test_support.h"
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
  // One run of the wizard: start, remember an entry, exit.
  void Run(const std::function<void(WizardDialog&)>& during) {
    WizardDialog dlg(platform);
    auto window = p.ui.Open(dlg);
    during(dlg);
    window->CloseBox();
    ASSERT_TRUE(window->IsDestroyed());
  }
};

TEST_F(MemoryUnderWine, WrittenAtExitAndReadAtTheNextStart) {
  Run([](WizardDialog& dlg) { EXPECT_EQ(dlg.memory.Count(), 0); });
  EXPECT_EQ(ReadFileBytes(memoryFile), "");
  Run([](WizardDialog& dlg) { dlg.RememberTranslation("Caption", "标题", "文本"); });
  EXPECT_EQ(ReadFileBytes(memoryFile), "##Caption = 标题\r\n文本\r\n\r\n");
  Run([](WizardDialog& dlg) { EXPECT_EQ(dlg.memory.Find("Caption"), 0); });
}

TEST_F(MemoryUnderWine, AFileLockedAtStartIsMergedIntoAtExit) {
  const std::string saved = "##Caption = 标题\r\n文本\r\n\r\n";
  ASSERT_TRUE(WriteFileBytes(memoryFile, saved));
  HANDLE lock = CreateFileW(memoryFile.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  Run([&](WizardDialog& dlg) {
    EXPECT_EQ(dlg.memory.Count(), 0);  // could not be read
    dlg.RememberTranslation("Index", "索引", "");
    CloseHandle(lock);  // free again by the time the wizard closes
  });
  EXPECT_EQ(ReadFileBytes(memoryFile), saved + "##Index = 索引\r\n\r\n\r\n");
}

}  // namespace
}  // namespace ocx
