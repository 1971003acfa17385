// Loading a package in the real window, timed from the open dialog's OK
// until the wizard stands on its second step and answers again, beside the
// console's "ocxwrap check" of the same file (the whole process: start,
// load, compare, end), in the same run. The packages are those "ocxwrap
// wrap" writes for the test control and two of Wine's controls. Under Wine
// only (scripts/bench gives it a screen); it registers the test control.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "fixtures/register.h"
#include "resources/resource_ids.h"
#include "wine/driver/driver.h"
#include "wine/long_text_package.h"

namespace {

using namespace ocx;
using Clock = std::chrono::steady_clock;

constexpr int kTimeoutMs = 120000;
constexpr int kRepeats = 5;
const wchar_t kStep1[] = L"第一步：请选择欲包装的OCX组件";
const wchar_t kStep2[] = L"第二步：请提供包装支持库的中文名称和解释信息";

// Runs a console command line in the program's folder and waits for it;
// its exit code, or -1 when it did not start or end.
long RunConsole(const std::wstring& commandLine) {
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  HANDLE null = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  HANDLE output = null;
  DuplicateHandle(GetCurrentProcess(), null, GetCurrentProcess(), &output, 0, TRUE,
                  DUPLICATE_SAME_ACCESS);
  startup.hStdOutput = output;
  startup.hStdError = output;
  PROCESS_INFORMATION info = {};
  std::wstring line = commandLine;
  const std::wstring folder = drive::OwnDirectory();
  BOOL started = CreateProcessW(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr,
                                folder.c_str(), &startup, &info);
  CloseHandle(output);
  CloseHandle(null);
  if (!started) return -1;
  DWORD code = static_cast<DWORD>(-1);
  if (WaitForSingleObject(info.hProcess, kTimeoutMs) == WAIT_OBJECT_0)
    GetExitCodeProcess(info.hProcess, &code);
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  return static_cast<long>(code);
}

double BestConsoleSeconds(const std::wstring& commandLine) {
  double best = 1e30;
  for (int i = 0; i < kRepeats; ++i) {
    Clock::time_point start = Clock::now();
    if (RunConsole(commandLine) < 0) return -1;
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  return best;
}

// One load through the load button of a running wizard: seconds from the
// dialog's OK until step 2 shows and the window answers; negative on failure.
double WindowLoadSeconds(DWORD processId, HWND wizard, const std::wstring& package) {
  // Back on step 1 first, so that step 2's title means this load ended.
  if (long_text::TextIfAnswering(wizard) == kStep2) drive::Click(wizard, IDC_BACK_OR_UNREGISTER);
  if (!drive::WaitFor([&] { return long_text::TextIfAnswering(wizard) == kStep1; }, kTimeoutMs))
    return -1;
  drive::Click(wizard, IDC_LOAD);
  HWND files = drive::WaitForDialog(processId, L"请输入欲打开的组件包装支持库文件名：", kTimeoutMs);
  if (files == nullptr) return -1;
  Clock::time_point start = Clock::now();
  drive::AnswerFileDialog(files, package);
  Clock::time_point deadline = start + std::chrono::milliseconds(kTimeoutMs);
  while (long_text::TextIfAnswering(wizard) != kStep2 || drive::IsShown(files)) {
    if (Clock::now() > deadline) return -1;
    Sleep(1);
  }
  if (!long_text::Answers(wizard, kTimeoutMs)) return -1;
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Starts the wizard, loads the package twice (the first load of a process,
// then one more) and closes it again.
bool LoadTwiceInFreshWizard(const std::wstring& package, double took[2]) {
  drive::AppProcess app;
  if (!app.Start(drive::OwnDirectory() + L"ocxwrap.exe")) return false;
  HWND wizard = drive::WaitForDialog(app.Id(), kStep1, kTimeoutMs);
  bool ok = wizard != nullptr;
  for (int i = 0; ok && i < 2; ++i) {
    took[i] = WindowLoadSeconds(app.Id(), wizard, package);
    ok = took[i] >= 0;
  }
  if (wizard) drive::Close(wizard);
  if (HWND box = drive::WaitForDialog(app.Id(), L"询问", 2000)) drive::Answer(box, IDNO);
  if (!app.WaitForExit(30000)) app.Terminate();
  return ok;
}

struct Control {
  const char* name;
  const char* clsid;
};

}  // namespace

int main() {
  fixture::ScopedRegistration registration(fixture::FixturePath(fixture::kOcxTestModule));
  if (FAILED(registration.result())) {
    std::printf("the test control could not be registered\n");
    return 1;
  }
  const Control controls[] = {
      {"test control (Gauge)", fixture::kGauge.clsid},
      {"script control", "{0E59F1D5-1FBE-11D0-8FF2-00A0D10038BC}"},
      {"web browser", "{8856F961-340A-11D0-A96B-00C04FD705A2}"},
  };
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const std::wstring memory = std::wstring(temp) + L"ocxwrap-bench-load.log";
  std::wstring packages[std::size(controls)];
  for (std::size_t i = 0; i < std::size(controls); ++i) {
    packages[i] = std::wstring(temp) + L"ocxwrap-bench-load-" + std::to_wstring(i) + L".opk";
    std::wstring clsid(controls[i].clsid, controls[i].clsid + std::strlen(controls[i].clsid));
    if (RunConsole(L"ocxwrap.com wrap " + clsid + L" -o \"" + packages[i] +
                   L"\" --overwrite --memory \"" + memory + L"\"") != 0) {
      std::printf("%s: ocxwrap wrap could not write its package\n", controls[i].name);
      packages[i].clear();
    }
  }

  double worst = 0;
  for (std::size_t i = 0; i < std::size(controls); ++i) {
    if (packages[i].empty()) continue;
    double first = 1e30, again = 1e30;
    for (int r = 0; r < kRepeats && first > 0 && again > 0; ++r) {
      double took[2] = {-1, -1};
      if (!LoadTwiceInFreshWizard(packages[i], took)) first = -1;
      first = std::min(first, took[0]);
      again = std::min(again, took[1]);
    }
    double console = BestConsoleSeconds(L"ocxwrap.com check \"" + packages[i] + L"\"");
    if (first < 0 || again < 0 || console <= 0) {
      std::printf("%s: the load did not end\n", controls[i].name);
      continue;
    }
    worst = std::max(worst, first / console);
    std::printf(
        "%-22s ocxwrap check %4.0f ms; load in the window %4.0f ms (%.2fx), again %4.0f ms "
        "(%.2fx)\n",
        controls[i].name, console * 1000, first * 1000, first / console, again * 1000,
        again / console);
  }
  std::printf(
      "package load in the window, from the dialog's OK to step 2: at most %.2fx the "
      "console's check of the same file (target <= 1.5) %s\n",
      worst, worst <= 1.5 ? "ok" : "SLOW");
  for (const std::wstring& package : packages)
    if (!package.empty()) DeleteFileW(package.c_str());
  DeleteFileW(memory.c_str());
  return 0;
}
