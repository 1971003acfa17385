// The names checked before they ship, in the real window: a name typed with
// a character GBK lacks is said at once, the list on step three takes the
// user to an entry's member, and Save shows the list first and saves only
// when asked to.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/driver.h"
#include "resources/resource_ids.h"
#include "wine/e2e_session.h"
#include "wine/package_support.h"

namespace ocx {
namespace {

using e2e::Session;
using e2e::U8;

const wchar_t kBrowser[] = L"Microsoft Web Browser  (";
// U+20BB7, which code page 936 lacks, as the edit gets it: a surrogate pair.
const wchar_t kLost[] = L"\xD842\xDFB7";

std::vector<std::wstring> Containing(const std::vector<std::wstring>& texts,
                                     const std::wstring& part) {
  std::vector<std::wstring> found;
  for (const std::wstring& t : texts)
    if (t.find(part) != std::wstring::npos) found.push_back(t);
  return found;
}

// Selects the member whose own name is `shortName` and types its Chinese name.
void Rename(Session& s, const std::wstring& shortName, const std::wstring& name) {
  const int index = s.MemberIndex(shortName);
  ASSERT_GE(index, 0) << U8(shortName) << " is not listed";
  drive::SelectListItem(s.Wizard(), IDC_MEMBER_LIST, index);
  drive::TypeText(s.Wizard(), IDC_MEMBER_NAME, name);
}

TEST(NameChecksWindow, TypingWarnsAtOnceTheListGoesToTheMemberAndSaveAsksFirst) {
  const std::wstring shots = drive::OwnDirectory() + L"screenshots\\";
  CreateDirectoryW(shots.c_str(), nullptr);
  const std::wstring folder = e2e::FreshProgramFolder(L"name-checks");
  const std::wstring package = folder + L"browser.opk";
  Session s(shots, L"checks-");
  ASSERT_NO_FATAL_FAILURE(s.Start(folder + L"ocxwrap.exe"));
  ASSERT_NO_FATAL_FAILURE(s.ChooseControl(kBrowser));
  drive::Click(s.Wizard(), IDC_NEXT);
  ASSERT_NO_FATAL_FAILURE(s.WaitForStep(e2e::kStep2));
  // The component's name on step two says it as well.
  drive::TypeText(s.Wizard(), IDC_COMPONENT_NAME, std::wstring(L"浏览") + kLost);
  EXPECT_TRUE(drive::WaitFor([&] {
    return s.TextOf(IDC_COMPONENT_TYPING_WARNING) == L"名称中 U+20BB7 存不进GBK，将成“?”";
  })) << U8(s.TextOf(IDC_COMPONENT_TYPING_WARNING));
  s.Shot(L"component");
  drive::TypeText(s.Wizard(), IDC_COMPONENT_NAME, L"浏览框");
  EXPECT_TRUE(drive::WaitFor([&] { return s.TextOf(IDC_COMPONENT_TYPING_WARNING).empty(); }));
  drive::Click(s.Wizard(), IDC_NEXT);
  ASSERT_NO_FATAL_FAILURE(s.WaitForStep(e2e::kStep3));
  ASSERT_TRUE(drive::WaitFor([&] { return !s.MemberTexts().empty(); }));
  EXPECT_EQ(s.TextOf(IDC_TYPING_WARNING), L"");

  // Two properties of one name, and one typed with a character GBK lacks.
  ASSERT_NO_FATAL_FAILURE(Rename(s, L"Left", L"位置"));
  ASSERT_NO_FATAL_FAILURE(Rename(s, L"Top", L"位置"));
  ASSERT_NO_FATAL_FAILURE(Rename(s, L"Height", std::wstring(kLost) + L"高"));
  EXPECT_TRUE(drive::WaitFor([&] {
    return s.TextOf(IDC_TYPING_WARNING) == L"名称中 U+20BB7 存不进GBK，将成“?”";
  })) << U8(s.TextOf(IDC_TYPING_WARNING));
  EXPECT_EQ(s.TextOf(IDC_NAME_CHECKS).compare(0, 5, L"名称检查："), 0)
      << U8(s.TextOf(IDC_NAME_CHECKS));
  s.Shot(L"typing");
  // Another member has nothing lost.
  drive::SelectListItem(s.Wizard(), IDC_MEMBER_LIST, s.MemberIndex(L"Width"));
  EXPECT_EQ(s.TextOf(IDC_TYPING_WARNING), L"");

  // In the parameter dialog too, while typing; cancelled, nothing stays.
  s.ShowKind(e2e::Kind::kMethod);
  drive::SelectListItem(s.Wizard(), IDC_MEMBER_LIST, s.MemberIndex(L"Navigate"));
  HWND info = s.OpenItemInfo(L"请提供参数中文信息");
  ASSERT_NE(info, nullptr);
  drive::TypeText(info, IDC_INFO_NAME, std::wstring(L"网") + kLost);
  EXPECT_TRUE(drive::WaitFor([&] {
    return drive::Text(GetDlgItem(info, IDC_INFO_TYPING_WARNING)) ==
           L"名称中 U+20BB7 存不进GBK，将成“?”";
  }));
  s.Shot(L"info-typing", info);
  ASSERT_NO_FATAL_FAILURE(s.CloseItemInfo(info, IDC_CLOSE));
  s.ShowKind(e2e::Kind::kProperty);

  // On demand: the list, and the entry of the clash taken to its member.
  drive::Click(s.Wizard(), IDC_NAME_CHECKS);
  HWND list = s.WaitForBox(e2e::kNameChecks);
  ASSERT_NE(list, nullptr) << "no list of name checks";
  const std::vector<std::wstring> entries = drive::ListItems(list, IDC_CHECKS_LIST);
  // Of the two, the later in the control's own order is listed.
  const std::vector<std::wstring> clash = Containing(entries, L"同名");
  std::string all;
  for (const std::wstring& e : entries) all += U8(e) + "\n";
  ASSERT_EQ(clash.size(), 1u) << all;
  EXPECT_EQ(clash[0], L"属性 Left“位置”：与属性 Top 同名");
  // The pair of UTF-16 units became two "?".
  EXPECT_EQ(Containing(entries, L"属性 Height“??高”：名称中的 U+20BB7 不能存为 GBK").size(), 1u);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(list, IDC_CHECKS_SAVE)));
  s.Shot(L"list", list);
  int at = 0;
  while (entries[static_cast<std::size_t>(at)] != clash[0]) ++at;
  drive::SelectListItem(list, IDC_CHECKS_LIST, at);
  drive::Click(list, IDC_CHECKS_GO);
  ASSERT_TRUE(drive::WaitUntilGone(list));
  EXPECT_TRUE(drive::WaitFor(
      [&] { return drive::ListSelection(s.Wizard(), IDC_MEMBER_LIST) == s.MemberIndex(L"Left"); }));
  EXPECT_EQ(s.TextOf(IDC_MEMBER_NAME), L"位置");

  // Save shows the list first; going back saves nothing.
  drive::Click(s.Wizard(), IDC_NEXT);
  list = s.WaitForBox(e2e::kNameChecks);
  ASSERT_NE(list, nullptr) << "Save did not show the list";
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(list, IDC_CHECKS_SAVE)));
  EXPECT_EQ(drive::Text(GetDlgItem(list, IDC_CLOSE)), L"返回修改(&B)");
  s.Shot(L"before-save", list);
  drive::Click(list, IDC_CLOSE);
  ASSERT_TRUE(drive::WaitUntilGone(list));
  EXPECT_EQ(GetFileAttributesW(package.c_str()), INVALID_FILE_ATTRIBUTES);

  // Saved anyway: the file holds what the window gave, "?" included.
  s.ClickSave();
  HWND files = s.WaitForBox(e2e::kSaveFileTitle);
  ASSERT_NE(files, nullptr) << "no save dialog";
  drive::AnswerFileDialog(files, package);
  ASSERT_TRUE(drive::WaitUntilGone(files));
  if (HWND question = s.WaitForBox(e2e::kQuestion, 3000)) drive::Answer(question, IDNO);
  ASSERT_TRUE(drive::WaitFor(
      [&] { return GetFileAttributesW(package.c_str()) != INVALID_FILE_ATTRIBUTES; }));
  const std::string saved = wine_support::ReadFileBytes(package);
  EXPECT_NE(saved.find(e2e::ToGbk(L".Height = ??高\r\n")), std::string::npos);
  EXPECT_NE(saved.find(e2e::ToGbk(L".Top = 位置\r\n")), std::string::npos);
  EXPECT_NE(saved.find(e2e::ToGbk(L".Left = 位置\r\n")), std::string::npos);
  drive::Close(s.Wizard());
  EXPECT_TRUE(s.App().WaitForExit(20000)) << "the wizard did not close";
}

}  // namespace
}  // namespace ocx
