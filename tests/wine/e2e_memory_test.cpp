// The translation memory dialog of the real ocxwrap.exe, as a new user works
// it: a wrong name the memory holds is found and mended, an entry deleted,
// the memory exported to a spreadsheet file, the file edited as a
// spreadsheet saves it and imported again; after OK the file on disk holds
// all of it, and the next control loaded takes the mended name, and a name
// from the user's own glossary in the application-data folder. The screens
// are kept in bin/screenshots (e2e-memory-*).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/driver.h"
#include "resources/resource_ids.h"
#include "wine/e2e_session.h"
#include "wine/locked_folder.h"
#include "wine/package_support.h"

namespace ocx {
namespace {

using e2e::FromGbk;
using e2e::Kind;
using e2e::Session;
using e2e::ToGbk;
using e2e::U8;
using Texts = std::vector<std::wstring>;
using wine_support::ReadFileBytes;
using wine_support::WriteFileBytes;

const wchar_t kBrowser[] = L"Microsoft Web Browser  (";
const wchar_t kMemoryCaption[] = L"翻译记忆";

TEST(MemoryDialogEndToEnd, AWrongNameMendedInTheDialogIsGoneFromTheNextControl) {
  const std::wstring shots = drive::OwnDirectory() + L"screenshots\\";
  CreateDirectoryW(shots.c_str(), nullptr);
  const std::wstring folder = e2e::FreshProgramFolder(L"e2e-memory");
  const std::wstring memory = folder + L"vextrin.log";
  const std::wstring csv = folder + L"memory.csv";
  // The user's own glossary, as the guide tells to start one.
  wine_support::AppDataMemoryFolder appData;
  CreateDirectoryW(appData.Wide().c_str(), nullptr);
  ASSERT_TRUE(
      WriteFileBytes(appData.Wide() + L"glossary.txt", ToGbk(L"##GoHome = 回到主页\r\n\r\n\r\n")));
  ASSERT_TRUE(WriteFileBytes(memory, ToGbk(L"##GoBack = 后腿\r\n\r\n\r\n"
                                           L"##GoForward = 前进\r\n\r\n\r\n"
                                           L"##Offset = 偏移\r\n偏移量\r\n\r\n")));

  Session s(shots, L"e2e-memory-");
  ASSERT_NO_FATAL_FAILURE(s.Start(folder + L"ocxwrap.exe"));
  EXPECT_TRUE(drive::IsShown(s.Control(IDC_MEMORY)));
  s.Shot(L"step1");

  drive::Click(s.Wizard(), IDC_MEMORY);
  HWND d = s.WaitForBox(kMemoryCaption, 20000);
  ASSERT_NE(d, nullptr) << "the memory dialog did not open";
  EXPECT_EQ(U8(drive::Text(GetDlgItem(d, IDC_MEMORY_PATH))), U8(L"翻译记忆文件：" + memory));
  EXPECT_EQ(drive::ListItems(d, IDC_MEMORY_LIST),
            (Texts{L"GoBack = 后腿", L"GoForward = 前进", L"Offset = 偏移"}));
  s.Shot(L"dialog", d);

  // Found by its key typed in lower case, then mended.
  drive::TypeText(d, IDC_MEMORY_SEARCH, L"goback");
  ASSERT_TRUE(drive::WaitFor([&] { return drive::ListItems(d, IDC_MEMORY_LIST).size() == 1; }));
  drive::SelectListItem(d, IDC_MEMORY_LIST, 0);
  ASSERT_TRUE(drive::WaitFor([&] { return drive::Text(GetDlgItem(d, IDC_MEMORY_NAME)) == L"后腿"; },
                             10000));
  drive::TypeText(d, IDC_MEMORY_NAME, L"后退");
  ASSERT_TRUE(drive::WaitFor(
      [&] { return drive::ListItems(d, IDC_MEMORY_LIST) == Texts{L"GoBack = 后退"}; }, 10000))
      << U8(drive::ListItems(d, IDC_MEMORY_LIST).front());
  s.Shot(L"mended", d);

  // Another found by its Chinese name, and deleted.
  drive::TypeText(d, IDC_MEMORY_SEARCH, L"偏移");
  ASSERT_TRUE(drive::WaitFor(
      [&] { return drive::ListItems(d, IDC_MEMORY_LIST) == Texts{L"Offset = 偏移"}; }));
  drive::SelectListItem(d, IDC_MEMORY_LIST, 0);
  drive::Click(d, IDC_MEMORY_DELETE);
  ASSERT_TRUE(drive::WaitFor([&] { return drive::ListItems(d, IDC_MEMORY_LIST).empty(); }));
  drive::TypeText(d, IDC_MEMORY_SEARCH, L"");
  ASSERT_TRUE(drive::WaitFor([&] { return drive::ListItems(d, IDC_MEMORY_LIST).size() == 2; }));

  // Out to a spreadsheet file, a row added there, and back in.
  drive::Click(d, IDC_MEMORY_EXPORT);
  ASSERT_NO_FATAL_FAILURE(s.AnswerFileDialog(L"导出翻译记忆", L"翻译记忆.csv", csv, L"export"));
  ASSERT_NO_FATAL_FAILURE(
      s.AnswerBox(e2e::kAppTitle, L"已导出 2 条到 " + csv + L"（带BOM的UTF-8）。", IDOK, L""));
  const std::string exported = ReadFileBytes(csv);
  const std::string bom = "\xEF\xBB\xBF";
  const std::string rows =
      drive::Utf8(L"key,name,description\r\nGoBack,后退,\r\nGoForward,前进,\r\n");
  EXPECT_EQ(exported, bom + rows);
  ASSERT_TRUE(
      WriteFileBytes(csv, bom + rows + drive::Utf8(L"Refresh,刷新,\"重新载入, 即 F5\"\r\n")));
  drive::Click(d, IDC_MEMORY_IMPORT);
  ASSERT_NO_FATAL_FAILURE(s.AnswerFileDialog(L"导入翻译记忆", L"", csv, L"import"));
  ASSERT_NO_FATAL_FAILURE(s.AnswerBox(
      e2e::kAppTitle,
      L"已从 " + csv + L" 导入：新增 1 条，替换 0 条，不变 2 条。\r\n按“确定”后写入翻译记忆文件。",
      IDOK, L"imported"));
  ASSERT_TRUE(drive::WaitFor([&] { return drive::ListItems(d, IDC_MEMORY_LIST).size() == 3; }));
  s.Shot(L"before-ok", d);
  EXPECT_EQ(ReadFileBytes(memory).find(ToGbk(L"后退")), std::string::npos) << "not before OK";

  drive::Click(d, IDC_MEMORY_OK);
  ASSERT_TRUE(drive::WaitUntilGone(d));
  EXPECT_EQ(ReadFileBytes(memory), ToGbk(L"##GoBack = 后退\r\n\r\n\r\n"
                                         L"##GoForward = 前进\r\n\r\n\r\n"
                                         L"##Refresh = 刷新\r\n重新载入, 即 F5\r\n\r\n"));
  EXPECT_NE(ReadFileBytes(memory + L".bak").find(ToGbk(L"后腿")), std::string::npos);

  // The next control loaded takes the mended name, and suggests the user's own glossary's.
  ASSERT_NO_FATAL_FAILURE(s.ChooseControl(kBrowser));
  drive::Click(s.Wizard(), IDC_NEXT);
  ASSERT_NO_FATAL_FAILURE(s.WaitForStep(e2e::kStep2));
  drive::Click(s.Wizard(), IDC_NEXT);
  ASSERT_NO_FATAL_FAILURE(s.WaitForStep(e2e::kStep3));
  s.ShowKind(Kind::kMethod);
  const int goBack = s.MemberIndex(L"GoBack");
  const int goHome = s.MemberIndex(L"GoHome");
  ASSERT_GE(goBack, 0);
  ASSERT_GE(goHome, 0);
  const Texts members = s.MemberTexts();
  EXPECT_NE(members[static_cast<std::size_t>(goBack)].find(L"中文名: 后退"), std::wstring::npos)
      << U8(members[static_cast<std::size_t>(goBack)]);
  EXPECT_NE(members[static_cast<std::size_t>(goHome)].find(L"建议名: 回到主页"), std::wstring::npos)
      << U8(members[static_cast<std::size_t>(goHome)]);
  s.Shot(L"step3");
  drive::Close(s.Wizard());
  EXPECT_TRUE(s.App().WaitForExit(20000)) << "the wizard did not close";
}

}  // namespace
}  // namespace ocx
