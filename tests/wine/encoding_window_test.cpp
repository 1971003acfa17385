// The real window with a GBK memory file whose bytes are valid UTF-8 beside
// it: the web browser's members show the remembered Chinese names, and the
// file written back at exit still holds them.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "driver/driver.h"
#include "resources/resource_ids.h"
#include "wine/e2e_expected.h"
#include "wine/e2e_session.h"
#include "wine/package_support.h"

namespace ocx {
namespace {

using e2e::Kind;
using e2e::Session;
using e2e::U8;

TEST(EncodingWindow, AGbkMemoryThatIsValidUtf8NamesTheBrowsersMembers) {
  const std::wstring folder = drive::OwnDirectory() + L"encoding-run\\";
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::wstring exe = folder + L"ocxwrap.exe";
  ASSERT_TRUE(CopyFileW((drive::OwnDirectory() + L"ocxwrap.exe").c_str(), exe.c_str(), FALSE));
  const std::string memory = wine_support::ReadTestData("encodings/memory.gbk.log");
  ASSERT_TRUE(wine_support::WriteFileBytes(folder + L"vextrin.log", memory));
  DeleteFileW((folder + L"vextrin.log.bak").c_str());

  const std::wstring shots = drive::OwnDirectory() + L"screenshots\\";
  CreateDirectoryW(shots.c_str(), nullptr);
  Session s(shots, L"encoding-");
  ASSERT_NO_FATAL_FAILURE(s.Start(exe));
  s.ChooseControl(L"Microsoft Web Browser  (");
  drive::Click(s.Wizard(), IDC_NEXT);
  s.WaitForStep(e2e::kStep2);
  drive::Click(s.Wizard(), IDC_NEXT);
  s.WaitForStep(e2e::kStep3);
  s.ShowKind(Kind::kProperty);
  for (const wchar_t* shown : {L"Visible  中文名: 状态", L"Offline  中文名: 系统", L"Silent"}) {
    const std::wstring shortName = std::wstring(shown).substr(0, std::wstring(shown).find(L' '));
    const int index = s.MemberIndex(shortName);
    ASSERT_GE(index, 0) << U8(shortName);
    EXPECT_EQ(U8(s.MemberTexts()[static_cast<std::size_t>(index)]).find(U8(shown)), 0u)
        << U8(s.MemberTexts()[static_cast<std::size_t>(index)]);
  }
  s.SelectMember(L"Visible", L"状态");
  EXPECT_EQ(U8(s.TextOf(IDC_MEMBER_DESCRIPTION)), U8(L"系统状态值"));
  s.Shot(L"step3-remembered-names");

  drive::Close(s.Wizard());
  ASSERT_TRUE(s.App().WaitForExit(20000));
  // Written back at exit: the user's names, byte for byte as they were.
  EXPECT_EQ(wine_support::ReadFileBytes(folder + L"vextrin.log").substr(0, memory.size()), memory);
}

// A memory Notepad saved as UTF-8, with a character GBK lacks: the window
// says so once at the start, names the browser's members from it, keeps
// the file as it was and writes it back at exit in GBK alone.
TEST(EncodingWindow, AUtf8MemoryWithASymbolGbkLacksIsSaidKeptAndWrittenInGbk) {
  const std::wstring folder = drive::OwnDirectory() + L"encoding-lossy\\";
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::wstring exe = folder + L"ocxwrap.exe";
  ASSERT_TRUE(CopyFileW((drive::OwnDirectory() + L"ocxwrap.exe").c_str(), exe.c_str(), FALSE));
  const std::string utf8 = "##Visible = \xE5\x8F\xAF\xE8\xA7\x81\xE2\x84\xA2\r\n\r\n\r\n";  // 可见™
  ASSERT_TRUE(wine_support::WriteFileBytes(folder + L"vextrin.log", utf8));
  DeleteFileW((folder + L"vextrin.non-gbk.log").c_str());

  const std::wstring shots = drive::OwnDirectory() + L"screenshots\\";
  CreateDirectoryW(shots.c_str(), nullptr);
  Session s(shots, L"encoding-lossy-");
  ASSERT_NO_FATAL_FAILURE(s.Start(exe));
  const std::wstring memory = folder + L"vextrin.log";
  s.AnswerBox(L"ocxwrap",
              L"翻译记忆文件 " + memory +
                  L"（按 UTF-8 读入）中有 1 个字符无法用 GBK 保存（GBK 没有的字符、空字符或残缺的"
                  L"字符），已换成“?”；原文件已原样保留为 " +
                  folder + L"vextrin.non-gbk.log。",
              IDOK, L"notice");
  s.ChooseControl(L"Microsoft Web Browser  (");
  drive::Click(s.Wizard(), IDC_NEXT);
  s.WaitForStep(e2e::kStep2);
  drive::Click(s.Wizard(), IDC_NEXT);
  s.WaitForStep(e2e::kStep3);
  s.ShowKind(Kind::kProperty);
  const int index = s.MemberIndex(L"Visible");
  ASSERT_GE(index, 0);
  EXPECT_EQ(
      U8(s.MemberTexts()[static_cast<std::size_t>(index)]).find(U8(L"Visible  中文名: 可见?")), 0u);
  drive::Close(s.Wizard());
  ASSERT_TRUE(s.App().WaitForExit(20000));
  EXPECT_EQ(wine_support::ReadFileBytes(folder + L"vextrin.non-gbk.log"), utf8);
  EXPECT_EQ(wine_support::ReadFileBytes(folder + L"vextrin.log"),
            "##Visible = \xBF\xC9\xBC\xFB?\r\n\r\n\r\n");  // 可见? in GBK
}

}  // namespace
}  // namespace ocx
