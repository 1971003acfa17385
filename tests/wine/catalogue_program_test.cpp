// The catalogue in the real program, driven from outside as a person would:
// register the fixture control through button 4 and its file dialog, find
// it selected in the tree, unregister it through button 3.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "fixtures/fixture_ids.h"
#include "fixtures/register.h"
#include "resources/resource_ids.h"

namespace ocx {
namespace {

// Polls until `done` holds; false after `timeoutMs`.
bool WaitFor(const std::function<bool()>& done, int timeoutMs = drive::kDefaultTimeoutMs) {
  for (DWORD start = GetTickCount(); GetTickCount() - start < static_cast<DWORD>(timeoutMs);) {
    if (done()) return true;
    Sleep(50);
  }
  return done();
}

bool Lists(const std::vector<drive::TreeEntry>& items, const std::wstring& prefix) {
  for (const drive::TreeEntry& entry : items)
    if (entry.text.compare(0, prefix.size(), prefix) == 0) return true;
  return false;
}

class CatalogueProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::UnregisterFixture(fixture::FixturePath(fixture::kOcxTestModule));
    ASSERT_TRUE(app_.Start(drive::OwnDirectory() + L"ocxwrap.exe"));
    dialog_ = drive::WaitForDialog(app_.Id(), L"第一步：请选择欲包装的OCX组件");
    ASSERT_NE(dialog_, nullptr);
    tree_ = GetDlgItem(dialog_, IDC_CATALOGUE);
  }
  void TearDown() override {
    if (app_.IsRunning()) app_.Terminate();
    fixture::UnregisterFixture(fixture::FixturePath(fixture::kOcxTestModule));
  }
  std::vector<drive::TreeEntry> Items() { return drive::TreeItems(tree_, app_.Id()); }
  // Waits for a message box with this title and text and presses `button`.
  void AnswerBox(const wchar_t* title, const std::wstring& text, int button) {
    HWND box = drive::WaitForDialog(app_.Id(), title);
    ASSERT_NE(box, nullptr) << drive::Utf8(title);
    EXPECT_EQ(drive::Utf8(drive::MessageBoxText(box)), drive::Utf8(text));
    EXPECT_EQ(GetWindow(box, GW_OWNER), dialog_);
    drive::Answer(box, button);
    ASSERT_TRUE(drive::WaitUntilGone(box));
  }

  drive::AppProcess app_;
  HWND dialog_ = nullptr;
  HWND tree_ = nullptr;
};

TEST_F(CatalogueProgram, RegisterAndUnregisterTheTestControl) {
  // The walk of the start-up has filled the tree and shown it again.
  ASSERT_TRUE(WaitFor([&] { return Lists(Items(), L"Microsoft Web Browser  ("); }));
  EXPECT_TRUE(drive::IsShown(tree_));
  EXPECT_FALSE(drive::IsShown(GetDlgItem(dialog_, IDC_WAITING)));
  EXPECT_EQ(SendMessageW(tree_, TVM_GETITEMHEIGHT, 0, 0), 17);
  EXPECT_NE(SendMessageW(tree_, TVM_GETIMAGELIST, TVSIL_NORMAL, 0), 0);
  EXPECT_FALSE(Lists(Items(), L"OcxTest Gauge Control"));

  std::wstring path = fixture::FixturePath(fixture::kOcxTestModule);
  drive::Click(dialog_, IDC_HELP_OR_REGISTER);
  HWND files = drive::WaitForDialog(app_.Id(), L"请输入欲注册到Windows系统的OCX组件名称：");
  ASSERT_NE(files, nullptr);
  drive::AnswerFileDialog(files, path);
  AnswerBox(L"信息", L"注册指定OCX组件成功。", IDOK);

  // Rebuilt with the new control selected and its server path shown.
  ASSERT_TRUE(WaitFor([&] {
    return Lists(Items(), L"OcxTest Gauge Control  (ocxtest.ocx)") &&
           !drive::Text(GetDlgItem(dialog_, IDC_SERVER_PATH)).empty();
  }));
  EXPECT_EQ(lstrcmpiW(drive::Text(GetDlgItem(dialog_, IDC_SERVER_PATH)).c_str(), path.c_str()), 0)
      << drive::Utf8(drive::Text(GetDlgItem(dialog_, IDC_SERVER_PATH)));
  auto selected = reinterpret_cast<HTREEITEM>(SendMessageW(tree_, TVM_GETNEXTITEM, TVGN_CARET, 0));
  ASSERT_NE(selected, nullptr);
  std::wstring selectedText;
  for (const drive::TreeEntry& entry : Items())
    if (entry.item == selected) selectedText = entry.text;
  EXPECT_NE(selectedText.find(L"  (ocxtest.ocx)"), std::wstring::npos) << drive::Utf8(selectedText);

  drive::Click(dialog_, IDC_BACK_OR_UNREGISTER);
  AnswerBox(L"询问", L"您确定要取消OCX组件“" + path + L"”在Windows系统中的注册登记吗？", IDYES);
  AnswerBox(L"信息", L"取消指定OCX组件的注册信息成功。", IDOK);
  EXPECT_TRUE(WaitFor([&] { return !Lists(Items(), L"OcxTest "); }));
  EXPECT_TRUE(Lists(Items(), L"Microsoft Web Browser  ("));

  drive::Close(dialog_);
  EXPECT_TRUE(app_.WaitForExit());
}

}  // namespace
}  // namespace ocx
