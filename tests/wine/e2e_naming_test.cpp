// Naming a whole control from the keyboard: the real ocxwrap.exe, fresh
// with no memory and no glossary, wraps Wine's web browser control, and every
// member, parameter and constant left without a Chinese name is named with
// typed text, Ctrl+Enter and the next-unnamed key only. A second fresh run
// names the same items by hand (select, type, the information dialog); both
// packages must be the same bytes. Pictures of step 2 and 3 go to
// bin/screenshots (naming-*).
#include <windows.h>

#include <gtest/gtest.h>

#include <iostream>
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
const wchar_t kSaveTitle[] = L"请输入欲存放到的组件包装支持库文件名：";
const wchar_t kNothingLeft[] = L"，已无未命名项";

// One name typed in the first run, where the second run types it by hand.
struct TypedName {
  int kind;    // entry of the kind selector
  int member;  // index in the member list
  int item;    // index in the information dialog; -1 for the member itself
  std::wstring name;
};

// The item's own name: its list text up to the parts the list appends.
std::wstring OwnName(const std::wstring& itemText) {
  return itemText.substr(0, itemText.find(L"  "));
}

bool Named(const std::wstring& itemText) {
  return itemText.find(L"  中文名: ") != std::wstring::npos;
}

bool EndsWith(const std::wstring& text, const std::wstring& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class NamingByKeyboard : public ::testing::Test {
 protected:
  void SetUp() override {
    shots_ = drive::OwnDirectory() + L"screenshots\\";
    CreateDirectoryW(shots_.c_str(), nullptr);
  }

  // A fresh program in its own folder, at step 3 with the browser loaded.
  void OpenStep3(Session& s, const std::wstring& folder) {
    ASSERT_NO_FATAL_FAILURE(s.Start(folder + L"ocxwrap.exe"));
    ASSERT_NO_FATAL_FAILURE(s.ChooseControl(kBrowser));
    drive::Click(s.Wizard(), IDC_NEXT);
    ASSERT_NO_FATAL_FAILURE(s.WaitForStep(e2e::kStep2));
    ASSERT_TRUE(drive::WaitFor([&] { return !s.TextOf(IDC_COMPONENT_PROGRESS).empty(); }));
    EXPECT_EQ(s.TextOf(IDC_COMPONENT_PROGRESS).compare(0, 4, L"已命名："), 0);
    s.Shot(L"step2");
    drive::Click(s.Wizard(), IDC_NEXT);
    ASSERT_NO_FATAL_FAILURE(s.WaitForStep(e2e::kStep3));
    ASSERT_TRUE(drive::WaitFor([&] { return !s.MemberTexts().empty(); }));
  }

  // Saves to `path`, declines installing, and closes the program.
  void SaveAndClose(Session& s, const std::wstring& path) {
    s.ClickSave();
    HWND files = s.WaitForBox(kSaveTitle);
    ASSERT_NE(files, nullptr) << "no save dialog";
    drive::AnswerFileDialog(files, path);
    ASSERT_TRUE(drive::WaitUntilGone(files));
    // Installing is offered only where the host is registered.
    if (HWND question = s.WaitForBox(e2e::kQuestion, 3000)) {
      drive::Answer(question, IDNO);
      ASSERT_TRUE(drive::WaitUntilGone(question));
    }
    ASSERT_TRUE(drive::WaitFor(
        [&] { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }));
    drive::Close(s.Wizard());
    EXPECT_TRUE(s.App().WaitForExit(20000)) << "the wizard did not close";
  }

  // The open information dialog of the program, or null.
  static HWND InfoDialog(Session& s) {
    for (const wchar_t* caption : {L"请提供参数中文信息", L"请提供常量中文信息"}) {
      for (HWND w : drive::TopWindows(s.App().Id()))
        if (w != s.Wizard() && drive::ClassName(w) == L"#32770" && drive::Text(w) == caption)
          return w;
    }
    return nullptr;
  }

  // Typing a member's own name in the list selects it, ★ members too; the
  // list's own search would only look at the first character of the drawn
  // text.
  static void FindByTyping(Session& s, int kind) {
    const std::vector<std::wstring> texts = s.MemberTexts();
    std::wstring own = kind == 2 ? L"Navigate2" : L"";
    for (std::size_t i = 0; own.empty() && i < texts.size(); ++i)
      if (texts[i].compare(0, 1, L"★") == 0) own = OwnName(texts[i]).substr(1);
    if (own.empty()) return;
    int expected = -1;
    for (std::size_t i = 0; expected < 0 && i < texts.size(); ++i) {
      std::wstring name = OwnName(texts[i]);
      if (name.compare(0, 1, L"★") == 0) name = name.substr(1);
      if (lstrcmpiW(name.substr(0, own.size()).c_str(), own.c_str()) == 0)
        expected = static_cast<int>(i);
    }
    SCOPED_TRACE(U8(own));
    // Sent, not posted: the names typed next must not overtake these.
    for (wchar_t c : own) SendMessageW(s.Control(IDC_MEMBER_LIST), WM_CHAR, c, 1);
    EXPECT_TRUE(drive::WaitFor(
        [&] { return drive::ListSelection(s.Wizard(), IDC_MEMBER_LIST) == expected; }, 10000))
        << drive::ListSelection(s.Wizard(), IDC_MEMBER_LIST) << " instead of " << expected;
    EXPECT_TRUE(drive::WaitFor([&] { return s.TextOf(IDC_MEMBER_NAME) == own; }, 10000))
        << U8(s.TextOf(IDC_MEMBER_NAME));
  }

  std::wstring shots_;
};

TEST_F(NamingByKeyboard, EveryUnnamedItemTakesOneKeyAndTheFileIsTheOneMadeByHand) {
  const std::wstring keysFolder = e2e::FreshProgramFolder(L"naming-keys");
  const std::wstring handFolder = e2e::FreshProgramFolder(L"naming-hand");
  ASSERT_EQ(GetFileAttributesW((keysFolder + L"vextrin.log").c_str()), INVALID_FILE_ATTRIBUTES);
  std::vector<TypedName> typed;
  int keys = 0;  // keystrokes that are not part of a typed name
  int members = 0, items = 0;

  {
    SCOPED_TRACE("first run: typed names, Ctrl+Enter and the next-unnamed key");
    Session s(shots_, L"naming-");
    ASSERT_NO_FATAL_FAILURE(OpenStep3(s, keysFolder));
    const std::wstring before = s.TextOf(IDC_MEMBER_PROGRESS);
    EXPECT_EQ(before.compare(0, 4, L"已命名："), 0) << U8(before);
    EXPECT_EQ(s.TextOf(IDC_NEXT_UNNAMED), L"下一个待确认(&X)");
    s.Shot(L"step3-before");

    HWND wizard = s.Wizard();
    HWND nameEdit = s.Control(IDC_MEMBER_NAME);
    drive::PressAltKey(drive::FocusOf(wizard), L'x');
    ++keys;
    // Where the program stands once it waits for the next name: the caret
    // in the name edit of an unnamed member or dialog item, or nothing left.
    for (int guard = 0; guard < 2000; ++guard) {
      HWND edit = nullptr, info = nullptr;
      int member = -1, item = -1;
      bool done = false;
      ASSERT_TRUE(drive::WaitFor(
          [&] {
            if (EndsWith(s.TextOf(IDC_MEMBER_PROGRESS), kNothingLeft)) return done = true;
            HWND focus = drive::FocusOf(wizard);
            if (focus == nullptr || !drive::AllTextSelected(focus)) return false;
            info = InfoDialog(s);
            member = drive::ListSelection(wizard, IDC_MEMBER_LIST);
            if (info != nullptr && focus == GetDlgItem(info, IDC_INFO_NAME)) {
              item = drive::ListSelection(info, IDC_INFO_LIST);
              std::vector<std::wstring> texts = drive::ListItems(info, IDC_INFO_LIST);
              edit = focus;
              return item >= 0 && item < static_cast<int>(texts.size()) && !Named(texts[item]);
            }
            std::vector<std::wstring> texts = s.MemberTexts();
            edit = focus;
            item = -1;
            return info == nullptr && focus == nameEdit && member >= 0 &&
                   member < static_cast<int>(texts.size()) && !Named(texts[member]);
          },
          20000))
          << "the program never came to the next unnamed item after " << typed.size();
      if (done) break;
      const bool constant = info != nullptr && drive::Text(info) == L"请提供常量中文信息";
      const std::wstring own = item < 0 ? OwnName(s.MemberTexts()[member])
                                        : OwnName(drive::ListItems(info, IDC_INFO_LIST)[item]);
      const std::wstring name = (item < 0 ? L"译" : constant ? L"常" : L"参") + own;
      const int kind =
          static_cast<int>(SendMessageW(s.Control(IDC_MEMBER_KIND), CB_GETCURSEL, 0, 0));
      drive::TypeChars(edit, name);
      ASSERT_TRUE(drive::WaitFor([&] { return drive::Text(edit) == name; }, 10000)) << U8(name);
      typed.push_back(TypedName{kind, member, item, name});
      (item < 0 ? members : items) += 1;
      if (typed.size() == 3) s.Shot(L"step3-naming");
      // The first time on the real keyboard, the rest as the line feed the
      // dialog loop makes of the keys (the same path from there on).
      if (typed.size() == 1) {
        EXPECT_TRUE(drive::PressCtrlEnterOnKeyboard(wizard));
      } else {
        drive::PressCtrlEnter(edit);
      }
      ++keys;
    }
    EXPECT_EQ(s.TextOf(IDC_MEMBER_PROGRESS).find(L"已命名："), 0u);
    s.Shot(L"step3-all-named");
    ASSERT_NO_FATAL_FAILURE(SaveAndClose(s, keysFolder + L"browser.opk"));
  }
  std::cout << "named " << members << " members and " << items << " parameters and constants with "
            << keys << " keystrokes besides the names\n";
  ASSERT_GT(members, 20);
  ASSERT_GT(items, 20);
  // One key to start, then one Ctrl+Enter per name, the last of which
  // also finds that nothing is left.
  EXPECT_EQ(keys, static_cast<int>(typed.size()) + 1);

  {
    SCOPED_TRACE("second run: the same names by hand");
    Session s(shots_, L"naming-hand-");
    ASSERT_NO_FATAL_FAILURE(OpenStep3(s, handFolder));
    HWND wizard = s.Wizard();
    for (int kind = 0; kind < 3; ++kind) {
      drive::SelectComboItem(wizard, IDC_MEMBER_KIND, kind);
      ASSERT_NO_FATAL_FAILURE(FindByTyping(s, kind));
      for (std::size_t t = 0; t < typed.size(); ++t) {
        const TypedName& n = typed[t];
        if (n.kind != kind) continue;
        drive::SelectListItem(wizard, IDC_MEMBER_LIST, n.member);
        if (n.item < 0) {
          drive::TypeText(wizard, IDC_MEMBER_NAME, n.name);
          continue;
        }
        // The items of one dialog follow each other in the first run.
        if (t > 0 && typed[t - 1].item >= 0 && typed[t - 1].member == n.member &&
            typed[t - 1].kind == kind)
          continue;
        drive::Click(wizard, IDC_ITEM_INFO);
        HWND info = nullptr;
        ASSERT_TRUE(drive::WaitFor([&] { return (info = InfoDialog(s)) != nullptr; }, 20000));
        for (std::size_t u = t; u < typed.size() && typed[u].item >= 0 &&
                                typed[u].member == n.member && typed[u].kind == kind;
             ++u) {
          drive::SelectListItem(info, IDC_INFO_LIST, typed[u].item);
          drive::TypeText(info, IDC_INFO_NAME, typed[u].name);
        }
        drive::Click(info, IDC_INFO_OK);
        ASSERT_TRUE(drive::WaitUntilGone(info));
      }
    }
    EXPECT_EQ(s.TextOf(IDC_MEMBER_PROGRESS).substr(0, 4), L"已命名：");
    ASSERT_NO_FATAL_FAILURE(SaveAndClose(s, handFolder + L"browser.opk"));
  }

  const std::string byKeys = wine_support::ReadFileBytes(keysFolder + L"browser.opk");
  const std::string byHand = wine_support::ReadFileBytes(handFolder + L"browser.opk");
  ASSERT_FALSE(byKeys.empty());
  EXPECT_EQ(byKeys.size(), byHand.size());
  EXPECT_TRUE(byKeys == byHand) << "the two ways of naming gave different packages";
}

// With the glossary beside the program most names are proposals: the list
// and the name label tell them apart, the figures count them, the key stops
// at them and takes the one it is pressed on, one command takes the rest of
// a kind, and the memory gets only what was taken.
TEST_F(NamingByKeyboard, ProposalsAreToldApartAndOnlyTheTakenOnesAreRemembered) {
  const std::wstring folder = e2e::FreshProgramFolder(L"naming-proposals");
  for (const wchar_t* file : {L"glossary.txt", L"glossary-words.txt"})
    ASSERT_TRUE(CopyFileW((drive::OwnDirectory() + file).c_str(), (folder + file).c_str(), FALSE));
  Session s(shots_, L"proposals-");
  ASSERT_NO_FATAL_FAILURE(OpenStep3(s, folder));
  HWND wizard = s.Wizard();
  auto proposed = [](const std::wstring& text) {
    return text.find(L"  建议名: ") != std::wstring::npos;
  };
  auto countProposed = [&] {
    int n = 0;
    for (const std::wstring& text : s.MemberTexts()) n += proposed(text);
    return n;
  };
  const int properties = countProposed();
  ASSERT_GT(properties, 5) << "the glossary proposed hardly any property name";
  // The figure counts the members the host can use, as for the names.
  int counted = 0;
  for (const std::wstring& text : s.MemberTexts())
    counted += proposed(text) && text.compare(0, 1, L"★") != 0;
  EXPECT_NE(s.TextOf(IDC_MEMBER_PROGRESS).find(L"（含建议 " + std::to_wstring(counted) + L"）"),
            std::wstring::npos)
      << U8(s.TextOf(IDC_MEMBER_PROGRESS));
  EXPECT_TRUE(IsWindowEnabled(s.Control(IDC_ACCEPT_SUGGESTIONS)));
  s.Shot(L"step3-proposals");

  // The key stops at the first member still to be named or confirmed.
  drive::PressAltKey(drive::FocusOf(wizard), L'x');
  int member = -1;
  ASSERT_TRUE(drive::WaitFor([&] {
    member = drive::ListSelection(wizard, IDC_MEMBER_LIST);
    return drive::FocusOf(wizard) == s.Control(IDC_MEMBER_NAME) && member >= 0;
  }));
  std::vector<std::wstring> texts = s.MemberTexts();
  for (int i = 0; i < member; ++i) EXPECT_TRUE(Named(texts[i])) << U8(texts[i]);
  ASSERT_TRUE(proposed(texts[member])) << U8(texts[member]);
  EXPECT_EQ(s.TextOf(IDC_LABEL_MEMBER_NAME), L"建议中文名称：");
  const std::wstring taken = OwnName(texts[member]);
  // Ctrl+Enter takes it as it is and goes on.
  drive::PressCtrlEnter(s.Control(IDC_MEMBER_NAME));
  ASSERT_TRUE(drive::WaitFor([&] { return Named(s.MemberTexts()[member]); }))
      << U8(s.MemberTexts()[member]);
  EXPECT_EQ(countProposed(), properties - 1);

  // The rest of the properties in one go; the methods keep theirs.
  drive::Click(wizard, IDC_ACCEPT_SUGGESTIONS);
  ASSERT_TRUE(drive::WaitFor([&] { return countProposed() == 0; }));
  EXPECT_FALSE(IsWindowEnabled(s.Control(IDC_ACCEPT_SUGGESTIONS)));
  // "已命名：属性 27/27，共 85/88（含建议 40）": none left before the total.
  const std::wstring figure = s.TextOf(IDC_MEMBER_PROGRESS);
  EXPECT_GT(figure.find(L"（含建议"), figure.find(L"，共")) << U8(figure);
  drive::SelectComboItem(wizard, IDC_MEMBER_KIND, 2);
  ASSERT_TRUE(drive::WaitFor([&] { return countProposed() > 0; }));
  std::wstring method;
  for (const std::wstring& text : s.MemberTexts())
    if (method.empty() && proposed(text)) method = OwnName(text);
  s.Shot(L"step3-methods-proposed");
  ASSERT_NO_FATAL_FAILURE(SaveAndClose(s, folder + L"browser.opk"));

  // The package has every name; the memory only the properties' and the
  // program's own stock names.
  const std::string package = wine_support::ReadFileBytes(folder + L"browser.opk");
  const std::string memory = wine_support::ReadFileBytes(folder + L"vextrin.log");
  EXPECT_NE(package.find("." + e2e::ToGbk(method) + " = "), std::string::npos);
  EXPECT_EQ(package.find("." + e2e::ToGbk(method) + " = \r\n"), std::string::npos);
  EXPECT_NE(memory.find("##" + e2e::ToGbk(taken) + " = "), std::string::npos) << U8(taken);
  EXPECT_EQ(memory.find("##" + e2e::ToGbk(method) + " = "), std::string::npos) << U8(method);
}

}  // namespace
}  // namespace ocx
