// Installing into the host's folder with the stand-in host program running:
// its window is found, flashed and closed, and the file is copied.
#include <gtest/gtest.h>
#include <windows.h>

#include "app/wizard_dialog.h"
#include "fixtures/fixture_ids.h"
#include "fixtures/register.h"
#include "platform/win32/file_win.h"
#include "platform/win32/host_window_win.h"
#include "platform/win32/module_win.h"
#include "platform/win32/registry_win.h"
#include "wine/package_support.h"

namespace ocx {
namespace {

using wine_support::kGaugeClsid;
using wine_support::ReadFileBytes;
using wine_support::ScopedHostEntry;
using wine_support::ScratchFolder;
using wine_support::WriteFileBytes;

std::string Naming(const std::string& clsid) {
  return "@@ TolvanOCX组件包装支持库\r\n\r\n@@ CLSID = " + clsid + "\r\n";
}

// The stand-in host, started for one test and never left running.
class HostProcess {
 public:
  explicit HostProcess(const wchar_t* arguments) {
    std::wstring command = L"\"" + fixture::FixturePath(fixture::kHostProgram) + L"\" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info_))
      return;
    WaitForInputIdle(info_.hProcess, 10000);
    for (int i = 0; i < 200 && !FindWindowW(L"TolvanNewFrame", nullptr); ++i) Sleep(50);
  }
  ~HostProcess() {
    if (!info_.hProcess) return;
    if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(info_.hProcess, 1);
    WaitForSingleObject(info_.hProcess, 5000);
    CloseHandle(info_.hThread);
    CloseHandle(info_.hProcess);
  }
  HostProcess(const HostProcess&) = delete;
  HostProcess& operator=(const HostProcess&) = delete;
  bool Started() const { return info_.hProcess != nullptr; }
  // True when it ended with exit code 0 within the time.
  bool EndedCleanly(DWORD milliseconds) const {
    DWORD code = 1;
    return WaitForSingleObject(info_.hProcess, milliseconds) == WAIT_OBJECT_0 &&
           GetExitCodeProcess(info_.hProcess, &code) && code == 0;
  }

 private:
  PROCESS_INFORMATION info_ = {};
};

class InstallUnderWine : public ::testing::Test {
 protected:
  ScratchFolder work{L"ocxwrap-install-work"};
  ScratchFolder hostFolder{L"ocxwrap-install-host"};
  ScopedHostEntry entry{hostFolder.Wide()};
  HeadlessPlatform p;
  // The wizard keeps its memory beside the program: in the scratch folder.
  bool programInWork_ = (p.system.exePath = work.Gbk() + "ocxwrap.exe", true);
  Win32Files files;
  Win32Registry registry;
  Win32Modules modules;
  Win32HostWindow hostWindow;
  Platform platform{p.ui,     p.system, p.controls, registry,  modules,
                    p.images, files,    p.shell,    hostWindow};
  WizardDialog dlg{platform};
  std::unique_ptr<HeadlessWindow> window = p.ui.Open(dlg);
  std::string source = work.Gbk() + "gauge.opk";

  void SetUp() override {
    ASSERT_TRUE(WriteFileBytes(Widen(source), Naming(kGaugeClsid) + "body"));
  }
  std::string Installed() const { return ReadFileBytes(hostFolder.Wide() + L"gauge.opk"); }
  // The install button, choosing `source` in its file dialog.
  void Install() {
    p.ui.QueueFile(source);
    dlg.InstallPackage();
  }
};

TEST_F(InstallUnderWine, ClosesTheRunningHostAndCopiesTheFile) {
  std::string lower = kGaugeClsid;
  for (char& c : lower)
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
  ASSERT_TRUE(WriteFileBytes(hostFolder.Wide() + L"other.opk", Naming(lower)));
  ASSERT_TRUE(WriteFileBytes(hostFolder.Wide() + L"locked.opk", Naming(kGaugeClsid)));
  // A package the duplicate search cannot read is left out of it.
  HANDLE locked = CreateFileW((hostFolder.Wide() + L"locked.opk").c_str(), GENERIC_READ, 0, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(locked, INVALID_HANDLE_VALUE);

  HostProcess hostProgram(L"");
  ASSERT_TRUE(hostProgram.Started());
  ASSERT_TRUE(FindWindowW(L"TolvanNewFrame", nullptr));
  p.ui.QueueAnswer(Answer::Yes);  // close the host
  p.ui.QueueAnswer(Answer::Yes);  // install beside other.opk all the same
  Install();
  CloseHandle(locked);

  std::vector<std::string> shown = p.ui.MessageTexts();
  ASSERT_EQ(shown.size(), 3u) << ::testing::PrintToString(shown);
  EXPECT_EQ(shown[0].rfind("Tolvan系统正在运行", 0), 0u);
  EXPECT_NE(shown[1].find(hostFolder.Gbk() + "other.opk"), std::string::npos);
  EXPECT_EQ(shown[2], "复制包装支持库成功!");
  EXPECT_TRUE(hostProgram.EndedCleanly(10000));
  EXPECT_EQ(Installed(), Naming(kGaugeClsid) + "body");
}

TEST_F(InstallUnderWine, AHostLeftRunningStillGetsTheFile) {
  HostProcess hostProgram(L"/stay");
  ASSERT_TRUE(hostProgram.Started());
  p.ui.QueueAnswer(Answer::No);
  Install();
  EXPECT_EQ(p.ui.MessageTexts().back(), "复制包装支持库成功!");
  EXPECT_TRUE(FindWindowW(L"TolvanNewFrame", nullptr));
  EXPECT_EQ(Installed(), Naming(kGaugeClsid) + "body");

  // Installing again asks before replacing; No leaves the folder alone.
  ASSERT_TRUE(WriteFileBytes(Widen(source), Naming(kGaugeClsid) + "newer"));
  p.ui.ClearLog();
  p.ui.QueueAnswer(Answer::No);  // the host question
  p.ui.QueueAnswer(Answer::No);  // overwrite
  Install();
  EXPECT_EQ(p.ui.messages.size(), 2u);
  EXPECT_EQ(Installed(), Naming(kGaugeClsid) + "body");
}

}  // namespace
}  // namespace ocx
