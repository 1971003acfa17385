// The real wizard loading a package whose component description is long,
// timed from the file dialog's OK until the window answers again (three
// answers in a row, so that painting the text counts too), against the same
// for a package with a short description, in the same run. Under Wine only
// (scripts/bench gives it a screen); it registers the test control itself.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "wine/driver/driver.h"
#include "fixtures/register.h"
#include "wine/long_text_package.h"

namespace {

using namespace ocx;

// A window that has not answered in this long is taken as hung.
constexpr int kHungMs = 600000;

double Failed(const char* why, drive::AppProcess* app = nullptr) {
  std::fprintf(stderr, "%s\n", why);
  if (app) app->Terminate();
  return -1;
}
double Failed(const char* why, drive::AppProcess& app) {
  return Failed(why, &app);
}

// Seconds from confirming the load until the window answers; negative when
// it did not within kHungMs.
double LoadSeconds(const std::wstring& package) {
  drive::AppProcess app;
  if (!app.Start(drive::OwnDirectory() + L"ocxwrap.exe"))
    return Failed("the program did not start");
  HWND wizard = drive::WaitForDialog(app.Id(), L"第一步：请选择欲包装的OCX组件");
  if (wizard == nullptr) return Failed("no wizard", app);
  drive::Click(wizard, IDC_LOAD);
  HWND files = drive::WaitForDialog(app.Id(), L"请输入欲打开的组件包装支持库文件名：");
  if (files == nullptr) return Failed("no open dialog", app);
  auto start = std::chrono::steady_clock::now();
  drive::AnswerFileDialog(files, package);
  bool answered = drive::WaitUntilGone(files, kHungMs) &&
                  drive::WaitFor(
                      [&] {
                        return long_text::TextIfAnswering(wizard) ==
                               L"第二步：请提供包装支持库的中文名称和解释信息";
                      },
                      kHungMs);
  for (int i = 0; answered && i < 3; ++i) {
    answered = long_text::Answers(wizard, kHungMs);
    Sleep(20);
  }
  std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  if (!answered) return Failed("the window did not answer", app);
  drive::Close(wizard);
  if (HWND box = drive::WaitForDialog(app.Id(), L"询问", 2000)) drive::Answer(box, IDNO);
  if (!app.WaitForExit(30000)) app.Terminate();
  return took.count() - 3 * 0.020;
}

double Best(const std::wstring& package, int repeats) {
  double best = 1e30;
  for (int i = 0; i < repeats; ++i) {
    double seconds = LoadSeconds(package);
    if (seconds < 0) return -1;
    best = std::min(best, seconds);
  }
  return best;
}

}  // namespace

int main() {
  fixture::ScopedRegistration registration(fixture::FixturePath(fixture::kOcxTestModule));
  if (FAILED(registration.result())) {
    std::printf("the test control could not be registered\n");
    return 1;
  }
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  struct Size {
    const char* name;
    std::size_t bytes;
    std::wstring path;
  } sizes[] = {{"1 KB", 1u << 10, L""}, {"100 KB", 100u << 10, L""}, {"20 MB", 20u << 20, L""}};
  for (Size& size : sizes) {
    size.path = std::wstring(temp) + L"ocxwrap-bench-" + std::to_wstring(size.bytes) + L".opk";
    long_text::WriteBytes(size.path, long_text::Package(long_text::Description(size.bytes)));
  }
  const double small = Best(sizes[0].path, 3);
  for (std::size_t i = 1; i < std::size(sizes); ++i) {
    const double seconds = Best(sizes[i].path, 2);
    if (small <= 0 || seconds < 0)
      std::printf("description of %s: the window did not answer\n", sizes[i].name);
    else
      std::printf("description of %s: load until the window answers %.2fx a 1 KB one's\n",
                  sizes[i].name, seconds / small);
  }
  for (Size& size : sizes) DeleteFileW(size.path.c_str());
  return 0;
}
