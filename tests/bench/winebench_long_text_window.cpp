// The real wizard loading a package whose component description is long,
// timed from the file dialog's OK until the window answers again (three
// answers in a row, so that painting the text counts too), against the same
// for a package with a short description, in the same run; then one key
// typed into the description, timed until the window has taken it. The
// sizes step up to past the longest text the window lets the user edit, so
// that both the editable and the bounded read-only view are measured.
// Under Wine only (scripts/bench gives it a screen); it registers the test
// control itself.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "editing/list_text.h"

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

struct Timing {
  double load = -1;  // seconds from confirming the load until the window answers
  double key = -1;   // seconds for one key typed into the description
};

// One run of the program on `package`; negative times when the window did
// not answer within kHungMs.
Timing LoadAndType(const std::wstring& package) {
  Timing timing;
  drive::AppProcess app;
  if (!app.Start(drive::OwnDirectory() + L"ocxwrap.exe")) {
    Failed("the program did not start");
    return timing;
  }
  HWND wizard = drive::WaitForDialog(app.Id(), L"第一步：请选择欲包装的OCX组件");
  if (wizard == nullptr) {
    Failed("no wizard", app);
    return timing;
  }
  drive::Click(wizard, IDC_LOAD);
  HWND files = drive::WaitForDialog(app.Id(), L"请输入欲打开的组件包装支持库文件名：");
  if (files == nullptr) {
    Failed("no open dialog", app);
    return timing;
  }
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
  if (!answered) {
    Failed("the window did not answer", app);
    return timing;
  }
  timing.load = took.count() - 3 * 0.020;

  // A key typed at the end of the description: the edit lays the text out
  // again and the wizard takes the whole text into its document.
  HWND edit = GetDlgItem(wizard, IDC_COMPONENT_DESCRIPTION);
  DWORD_PTR result = 0;
  SendMessageTimeoutW(edit, EM_SETSEL, static_cast<WPARAM>(-1), -1, SMTO_NORMAL, kHungMs, &result);
  double best = 1e30;
  for (int i = 0; i < 3 && answered; ++i) {
    start = std::chrono::steady_clock::now();
    answered = SendMessageTimeoutW(edit, WM_CHAR, L'x', 1, SMTO_NORMAL, kHungMs, &result) != 0 &&
               long_text::Answers(wizard, kHungMs);
    took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  if (answered) timing.key = best;
  drive::Close(wizard);
  if (HWND box = drive::WaitForDialog(app.Id(), L"询问", 2000)) drive::Answer(box, IDNO);
  if (!app.WaitForExit(30000)) app.Terminate();
  return timing;
}

Timing Best(const std::wstring& package, int repeats) {
  Timing best;
  for (int i = 0; i < repeats; ++i) {
    Timing timing = LoadAndType(package);
    if (timing.load < 0 || timing.key < 0) return Timing();
    if (best.load < 0 || timing.load < best.load) best.load = timing.load;
    if (best.key < 0 || timing.key < best.key) best.key = timing.key;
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
    std::size_t bytes;
    std::wstring path;
  };
  std::vector<Size> sizes;
  // Steps around the longest text the window lets the user edit.
  for (std::size_t kb : {1, 8, 16, 32, 48, 64, 128, 1024, 20 * 1024})
    sizes.push_back({std::size_t(kb) << 10, L""});
  for (Size& size : sizes) {
    size.path = std::wstring(temp) + L"ocxwrap-bench-" + std::to_wstring(size.bytes) + L".opk";
    // Exactly that long, so that the step at the limit is still editable.
    const std::string text = ocx::ShownPart(long_text::Description(size.bytes), size.bytes);
    long_text::WriteBytes(size.path, long_text::Package(text));
  }
  const Timing small = Best(sizes[0].path, 3);
  for (std::size_t i = 1; i < sizes.size(); ++i) {
    const Timing timing = Best(sizes[i].path, 2);
    const std::size_t kb = sizes[i].bytes >> 10;
    const std::string name =
        kb >= 1024 ? std::to_string(kb >> 10) + " MB" : std::to_string(kb) + " KB";
    if (small.load <= 0 || timing.load < 0)
      std::printf("description of %s: the window did not answer\n", name.c_str());
    else
      std::printf(
          "description of %s (%s): load until the window answers %.2fx a 1 KB one's "
          "(%+.0f ms), a key typed %.2fx (%.0f ms)\n",
          name.c_str(), sizes[i].bytes > ocx::kShownTextLimit ? "shown in part" : "editable",
          timing.load / small.load, (timing.load - small.load) * 1000, timing.key / small.key,
          timing.key * 1000);
  }
  for (Size& size : sizes) DeleteFileW(size.path.c_str());
  return 0;
}
