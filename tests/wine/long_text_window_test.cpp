// A package whose component description is tens of megabytes, loaded in the
// real program: the window answers, the edit shows the start of the text
// read-only, and saving writes the whole text back unchanged.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "driver/driver.h"
#include "editing/list_text.h"
#include "fixtures/register.h"
#include "wine/e2e_session.h"
#include "wine/long_text_package.h"
#include "wine/package_support.h"

namespace ocx {
namespace {

// A hung window is given this long before the test gives up on it.
constexpr int kHungMs = 120000;

TEST(LongTextWindow, AnswersAfterLoadingAndSavesTheWholeText) {
  fixture::ScopedRegistration registration(fixture::FixturePath(fixture::kOcxTestModule));
  ASSERT_TRUE(SUCCEEDED(registration.result()));
  wine_support::ScratchFolder work(L"ocxwrap-long");
  const std::string description = long_text::Description(20u << 20);
  const std::wstring loaded = work.Wide() + L"long.opk";
  const std::wstring saved = work.Wide() + L"saved.opk";
  ASSERT_TRUE(long_text::WriteBytes(loaded, long_text::Package(description)));

  drive::AppProcess app;
  ASSERT_TRUE(app.Start(drive::OwnDirectory() + L"ocxwrap.exe"));
  HWND wizard = drive::WaitForDialog(app.Id(), L"第一步：请选择欲包装的OCX组件");
  ASSERT_NE(wizard, nullptr);
  ASSERT_TRUE(long_text::LoadUntilAnswering(app.Id(), wizard, loaded, kHungMs))
      << "the window did not answer after the load";

  // The start of the text, cut between characters, with the note after it.
  HWND edit = GetDlgItem(wizard, IDC_COMPONENT_DESCRIPTION);
  EXPECT_NE(GetWindowLongW(edit, GWL_STYLE) & ES_READONLY, 0);
  const std::wstring shown = drive::Text(edit);
  EXPECT_LT(long_text::Gbk(shown).size(), kShownTextLimit + 200);
  EXPECT_EQ(long_text::Gbk(shown).compare(0, 4000, description, 0, 4000), 0);
  EXPECT_NE(shown.find(L"完整内容保存在包装文件中"), std::wstring::npos);
  // Text put into it by another program changes nothing in the document.
  drive::TypeText(wizard, IDC_COMPONENT_DESCRIPTION, L"别的内容");
  EXPECT_TRUE(long_text::Answers(wizard, kHungMs));

  drive::Click(wizard, IDC_NEXT);
  ASSERT_TRUE(drive::WaitFor([&] {
    return long_text::TextIfAnswering(wizard) == L"第三步：请提供组件成员的中文名称和解释信息";
  }));
  e2e::SaveThroughNameChecks(app.Id(), wizard, kHungMs);
  HWND files = drive::WaitForDialog(app.Id(), L"请输入欲存放到的组件包装支持库文件名：", kHungMs);
  ASSERT_NE(files, nullptr);
  drive::AnswerFileDialog(files, saved);
  ASSERT_TRUE(drive::WaitUntilGone(files, kHungMs));
  // A host folder registered by some other run asks about installing.
  if (HWND box = drive::WaitForDialog(app.Id(), L"询问", 3000)) drive::Answer(box, IDNO);
  ASSERT_TRUE(long_text::Answers(wizard, kHungMs));

  const std::string written = wine_support::ReadFileBytes(saved);
  const std::string heading = long_text::Gbk(L"@@ 组件说明信息:\r\n");
  const std::size_t at = written.find(heading);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(written.compare(at + heading.size(), description.size(), description), 0)
      << "the description did not survive the save";
  EXPECT_EQ(written.compare(at + heading.size() + description.size(), 2, "\r\n"), 0);

  drive::Close(wizard);
  if (HWND box = drive::WaitForDialog(app.Id(), L"询问", 3000)) drive::Answer(box, IDNO);
  EXPECT_TRUE(app.WaitForExit());
}

}  // namespace
}  // namespace ocx
