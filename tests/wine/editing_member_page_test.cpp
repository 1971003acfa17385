// The member page and the parameter dialog in the real program: the test
// control is loaded through steps 1 and 2, an unsupported member's box is
// clicked, and a parameter is named in the dialog opened from 7018.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/driver.h"
#include "fixtures/fixture_ids.h"
#include "fixtures/register.h"
#include "naming/glossary.h"
#include "platform/win32/file_win.h"
#include "platform/win32/system_win.h"
#include "platform/win32/text_win.h"
#include "resources/resource_ids.h"

namespace ocx {
namespace {

constexpr int kWaitMs = 20000;

std::wstring FromGbk(const char* text) {
  int n = MultiByteToWideChar(936, 0, text, -1, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n > 0 ? n - 1 : 0), L'\0');
  if (n > 1) MultiByteToWideChar(936, 0, text, -1, &wide[0], n);
  return wide;
}

// What a list shows for an item the test has not named: `listed`, then the
// name the shipped glossary beside the program gives or composes for
// `shortName`, if any, as for any other member.
std::wstring Shown(const std::wstring& listed, const char* shortName) {
  static Win32Files files;
  static Win32System system;
  static Glossary glossary = [] {
    Glossary g(files, system);
    g.Open(Narrow(drive::OwnDirectory()) + kGlossaryFileName);
    return g;
  }();
  std::string name, description;
  if (!glossary.SuggestName(shortName, NameRole::Member, 0, &name, &description) || name.empty())
    return listed;
  return listed + L"  建议名: " + FromGbk(name.c_str());  // a proposal until confirmed
}

int IndexOf(const std::vector<std::wstring>& items, const std::wstring& text) {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i] == text) return static_cast<int>(i);
  return -1;
}

// The check-box column of list item `index` as it is on screen.
class ItemBox {
 public:
  ItemBox(HWND list, int index) : list_(list) {
    int height = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    int top = static_cast<int>(SendMessageW(list, LB_GETTOPINDEX, 0, 0));
    rect_.left = 0;
    rect_.top = (index - top) * height;
    rect_.right = (height - 2 < 13 ? height - 2 : 13) + 4;
    rect_.bottom = rect_.top + height;
  }
  std::vector<BYTE> Pixels() const {
    // Let the program paint what it has invalidated before looking.
    RedrawWindow(list_, nullptr, nullptr, RDW_UPDATENOW);
    POINT origin = {rect_.left, rect_.top};
    ClientToScreen(list_, &origin);
    int width = rect_.right - rect_.left, height = rect_.bottom - rect_.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    std::vector<BYTE> pixels;
    if (bitmap != nullptr) {
      HGDIOBJ old = SelectObject(memory, bitmap);
      BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
      GdiFlush();
      const BYTE* begin = static_cast<const BYTE*>(bits);
      pixels.assign(begin, begin + width * height * 4);
      SelectObject(memory, old);
      DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
  }

 private:
  HWND list_;
  RECT rect_;
};

class EditingWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(registration_.result())) << std::hex << registration_.result();
    // No translations from an earlier run.
    DeleteFileW((drive::OwnDirectory() + L"vextrin.log").c_str());
    // The shipped glossary lies beside the program, as the build puts it.
    ASSERT_NE(GetFileAttributesW((drive::OwnDirectory() + L"glossary.txt").c_str()),
              INVALID_FILE_ATTRIBUTES);
    CreateDirectoryW((drive::OwnDirectory() + L"screenshots").c_str(), nullptr);
    ASSERT_TRUE(app_.Start(drive::OwnDirectory() + L"ocxwrap.exe"));
    wizard_ = drive::WaitForDialog(app_.Id(), L"第一步：请选择欲包装的OCX组件");
    ASSERT_NE(wizard_, nullptr);
  }
  void TearDown() override {
    if (!app_.IsRunning()) return;
    drive::Close(wizard_);
    // Unsaved edits make the wizard ask first; leave without saving.
    if (HWND box = drive::WaitForDialog(app_.Id(), L"询问", 5000)) drive::Answer(box, IDNO);
    EXPECT_TRUE(app_.WaitForExit());
  }

  // Chooses the test control in step 1 and goes on to step 3.
  void EnterMemberPage() {
    HWND tree = GetDlgItem(wizard_, IDC_CATALOGUE);
    const std::wstring entry = FromGbk(fixture::kGauge.treeText);
    HTREEITEM gauge = nullptr;
    ASSERT_TRUE(drive::WaitFor([&] {
      for (const drive::TreeEntry& e : drive::TreeItems(tree, app_.Id()))
        if (e.text == entry) gauge = e.item;
      return gauge != nullptr;
    })) << "the test control is not in the catalogue";
    drive::SelectTreeItem(tree, gauge);
    drive::Click(wizard_, IDC_NEXT);
    ASSERT_NE(drive::WaitForDialog(app_.Id(), L"第二步：请提供包装支持库的中文名称和解释信息"),
              nullptr);
    drive::Click(wizard_, IDC_NEXT);
    ASSERT_NE(drive::WaitForDialog(app_.Id(), L"第三步：请提供组件成员的中文名称和解释信息"),
              nullptr);
  }

  std::vector<std::wstring> Members() const { return drive::ListItems(wizard_, IDC_MEMBER_LIST); }

  fixture::ScopedRegistration registration_{fixture::FixturePath(fixture::kOcxTestModule)};
  drive::AppProcess app_;
  HWND wizard_ = nullptr;
};

TEST_F(EditingWindow, UnsupportedMemberBoxSpringsBack) {
  EnterMemberPage();
  std::vector<std::wstring> members = Members();
  // Property rows in table order: Level, then the unsupported Object and Total.
  ASSERT_GE(members.size(), 3u);
  EXPECT_EQ(members[0], Shown(L"Level", "Level"));
  EXPECT_EQ(members[1], Shown(L"★Object", "Object"));
  EXPECT_EQ(members[2], Shown(L"★Total", "Total"));
  EXPECT_NE(IndexOf(members, Shown(L"Style  使用常量数: 3", "Style")), -1);
  // Through its put's parameter.
  EXPECT_NE(IndexOf(members, Shown(L"LineKind  使用常量数: 3", "LineKind")), -1);
  EXPECT_TRUE(drive::SaveWindowImage(wizard_, drive::OwnDirectory() + L"screenshots\\step3.bmp"));

  HWND list = GetDlgItem(wizard_, IDC_MEMBER_LIST);
  // A supported member's box changes on screen when clicked, and back again.
  ItemBox level(list, 0);
  const std::vector<BYTE> levelChecked = level.Pixels();
  ASSERT_FALSE(levelChecked.empty());
  drive::ClickCheckBox(list, 0);
  EXPECT_TRUE(drive::WaitFor([&] { return level.Pixels() != levelChecked; }, 5000));
  drive::ClickCheckBox(list, 0);
  EXPECT_TRUE(drive::WaitFor([&] { return level.Pixels() == levelChecked; }, 5000));

  // The unsupported member's box stays as it was drawn: unchecked.
  ItemBox object(list, 1);
  const std::vector<BYTE> objectBefore = object.Pixels();
  EXPECT_NE(objectBefore, levelChecked);
  drive::ClickCheckBox(list, 1);
  for (int look = 0; look < 5; ++look) {
    Sleep(100);
    EXPECT_EQ(object.Pixels(), objectBefore) << "look " << look;
  }
  EXPECT_EQ(drive::ListSelection(wizard_, IDC_MEMBER_LIST), 1);
  EXPECT_EQ(Members()[1], Shown(L"★Object", "Object"));
  EXPECT_TRUE(
      drive::SaveWindowImage(wizard_, drive::OwnDirectory() + L"screenshots\\step3_clicked.bmp"));
}

TEST_F(EditingWindow, ParameterDialogEditsComeBackIntoTheTable) {
  EnterMemberPage();
  HWND combo = GetDlgItem(wizard_, IDC_MEMBER_KIND);
  SendMessageW(combo, CB_SETCURSEL, 1, 0);  // "事件"
  PostMessageW(wizard_, WM_COMMAND, MAKEWPARAM(IDC_MEMBER_KIND, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(combo));
  int changed = -1;
  ASSERT_TRUE(drive::WaitFor([&] {
    return (changed = IndexOf(Members(), Shown(L"Changed  参数数目: 1", "Changed"))) >= 0;
  })) << drive::Utf8(Members().empty() ? L"" : Members()[0]);
  EXPECT_EQ(drive::Text(GetDlgItem(wizard_, IDC_ITEM_INFO)), L"参数中文信息...(&T)");
  drive::SelectListItem(wizard_, IDC_MEMBER_LIST, changed);
  HWND infoButton = GetDlgItem(wizard_, IDC_ITEM_INFO);
  ASSERT_TRUE(drive::WaitFor([&] { return IsWindowEnabled(infoButton) != 0; }));

  drive::Click(wizard_, IDC_ITEM_INFO);
  HWND info = drive::WaitForDialog(app_.Id(), L"请提供参数中文信息", kWaitMs);
  ASSERT_NE(info, nullptr);
  const std::wstring shown = Shown(L"NewValue", "NewValue");
  EXPECT_EQ(drive::ListItems(info, IDC_INFO_LIST), std::vector<std::wstring>{shown});
  EXPECT_EQ(drive::Text(GetDlgItem(info, IDC_INFO_LIST_LABEL)), L"参数列表:");
  // The name edit starts with the row's name, or the parameter's own without one.
  const std::size_t named = shown.find(L"建议名: ");
  EXPECT_EQ(drive::Text(GetDlgItem(info, IDC_INFO_NAME)),
            named == std::wstring::npos ? L"NewValue" : shown.substr(named + 5));
  drive::SetEditText(info, IDC_INFO_NAME, L" 新数值 ");
  drive::TypeText(info, IDC_INFO_DESCRIPTION, L"改变后的数值");
  EXPECT_EQ(drive::ListItems(info, IDC_INFO_LIST),
            std::vector<std::wstring>{L"NewValue  中文名: 新数值"});
  EXPECT_EQ(drive::ListSelection(info, IDC_INFO_LIST), 0);
  // Enter in the name edit must not close the dialog.
  drive::PressKey(GetDlgItem(info, IDC_INFO_NAME), VK_RETURN);
  Sleep(300);
  EXPECT_TRUE(IsWindowVisible(info));
  EXPECT_TRUE(drive::SaveWindowImage(info, drive::OwnDirectory() + L"screenshots\\item_info.bmp"));
  drive::Click(info, IDC_INFO_OK);
  ASSERT_TRUE(drive::WaitUntilGone(info));

  // Opened again, the dialog reads the names back from the table.
  EXPECT_EQ(drive::ListSelection(wizard_, IDC_MEMBER_LIST), changed);
  drive::Click(wizard_, IDC_ITEM_INFO);
  info = drive::WaitForDialog(app_.Id(), L"请提供参数中文信息", kWaitMs);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(drive::ListItems(info, IDC_INFO_LIST),
            std::vector<std::wstring>{L"NewValue  中文名: 新数值"});
  EXPECT_EQ(drive::Text(GetDlgItem(info, IDC_INFO_NAME)), L"新数值");
  EXPECT_EQ(drive::Text(GetDlgItem(info, IDC_INFO_DESCRIPTION)), L"改变后的数值");
  drive::Click(info, IDCANCEL);
  ASSERT_TRUE(drive::WaitUntilGone(info));
}

}  // namespace
}  // namespace ocx
