// The catalogue of the wizard over the real registry, module loader and
// image lists, with the fixture controls registered through the wizard.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

#include <memory>
#include <string>

#include "app/wizard_dialog.h"
#include "fixtures/fixture_ids.h"
#include "fixtures/register.h"
#include "fakes/headless_platform.h"
#include "platform/win32/image_list_win.h"
#include "platform/win32/module_win.h"
#include "platform/win32/registry_win.h"
#include "platform/win32/text_win.h"
#include "resources/resource_ids.h"
#include "text/gbk.h"
#include "path/path_parts.h"

namespace ocx {
namespace {

const char kWebBrowserClsid[] = "{8856F961-340A-11D0-A96B-00C04FD705A2}";

std::string FixtureFile(const char* name) {
  return Narrow(fixture::FixturePath(name));
}

// Joins the real registry, module and image-list adapters to a headless user interface, so clicks,
// file choices and answers are scripted while registrations really change the system.
class CatalogueUnderWine : public ::testing::Test {
 protected:
  // The fixture must be unregistered before Open, because the tests expect a catalogue without it
  // from the start. Each later object is built on the one before: image lists on the module,
  // platform on the image lists, dialog on the platform, window on the dialog.
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    // Nothing of ours may be left registered by an earlier run.
    fixture::UnregisterFixture(fixture::FixturePath(fixture::kOcxTestModule));
    resources_ = LoadLibraryExW((fixture::BinDirectory() + L"ocxwrap.exe").c_str(), nullptr,
                                LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(resources_, nullptr) << "ocxwrap.exe must lie beside the tests";
    images_ = std::make_unique<Win32ImageLists>(resources_);
    platform_ = std::make_unique<Platform>(Platform{p.ui, p.system, p.controls, registry_, modules_,
                                                    *images_, p.files, p.shell, p.hostWindow});
    dlg_ = std::make_unique<WizardDialog>(*platform_);
    window_ = p.ui.Open(*dlg_);
  }
  void TearDown() override {
    fixture::UnregisterFixture(fixture::FixturePath(fixture::kOcxTestModule));
    // Releases in the reverse order. The dialog's catalogue holds an image list, so it goes before
    // the adapter, and the library and OLE come last. A failed SetUp also ends here, hence the
    // check on resources_.
    window_.reset();
    dlg_.reset();
    images_.reset();
    if (resources_) FreeLibrary(resources_);
    OleUninitialize();
  }

  // The tree item of the catalogue entry with this CLSID; 0 when none.
  TreeItem ItemOf(const std::string& clsid) {
    for (TreeItem item : window_->TreeItems(IDC_CATALOGUE)) {
      // An item's data is its index in the catalogue's entries. at() throws if tree and entries
      // have drifted apart, so a stale index ends the test instead of reading past the end.
      auto index = static_cast<std::size_t>(window_->TreeItemData(IDC_CATALOGUE, item));
      if (gbk::EqualsNoCase(dlg_->CatalogueEntries().entries.at(index).clsid, clsid)) return item;
    }
    return 0;
  }
  std::string TextOf(TreeItem item) { return window_->TreeItemText(IDC_CATALOGUE, item); }

  // Colour of pixel (x, y) of an image of the catalogue, drawn onto white.
  COLORREF Pixel(int image, int x, int y) {
    HDC screen = GetDC(nullptr);
    HBITMAP canvas = CreateCompatibleBitmap(screen, 16, 16);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, canvas);
    RECT all{0, 0, 16, 16};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ImageList_Draw(reinterpret_cast<HIMAGELIST>(dlg_->CatalogueEntries().images.get()), image, dc,
                   0, 0, ILD_TRANSPARENT);
    COLORREF pixel = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteObject(canvas);
    DeleteDC(dc);
    return pixel;
  }

  // Clears the log so that the messages afterwards belong to this attempt alone. The file is
  // queued before the click, because the click runs the whole registration and has to find the
  // answer waiting.
  void Register(const std::string& path) {
    p.ui.ClearLog();
    p.ui.QueueFile(path);
    window_->Click(IDC_HELP_OR_REGISTER);
  }

  // Members are destroyed in reverse order, so platform_ goes before the adapters and the headless
  // parts it was built from.
  HeadlessPlatform p;
  Win32Registry registry_;
  Win32Modules modules_;
  HMODULE resources_ = nullptr;
  std::unique_ptr<Win32ImageLists> images_;
  std::unique_ptr<Platform> platform_;
  std::unique_ptr<WizardDialog> dlg_;
  std::unique_ptr<HeadlessWindow> window_;
};

TEST_F(CatalogueUnderWine, ListsTheSystemsControls) {
  TreeItem browser = ItemOf(kWebBrowserClsid);
  ASSERT_NE(browser, 0u);
  // rfind with start 0 can match only at the front, so this tests a prefix; the server's file name
  // after the bracket is left open.
  EXPECT_EQ(TextOf(browser).rfind("Microsoft Web Browser  (", 0), 0u) << TextOf(browser);
  window_->SelectTreeItem(IDC_CATALOGUE, browser);
  EXPECT_TRUE(gbk::EqualsNoCase(FileNameOf(window_->Text(IDC_SERVER_PATH)), "ieframe.dll"))
      << window_->Text(IDC_SERVER_PATH);
  EXPECT_EQ(ItemOf(fixture::kGauge.clsid), 0u);
  EXPECT_EQ(window_->ItemHeight(IDC_CATALOGUE), 17);
}

TEST_F(CatalogueUnderWine, RegisterSelectsTheControlWithItsPictureAndUnregisterRemovesIt) {
  std::string path = FixtureFile(fixture::kOcxTestModule);
  Register(path);
  ASSERT_EQ(p.ui.MessageTexts(), std::vector<std::string>{"注册指定OCX组件成功。"});

  // One of the module's classes is selected and shows the module's path.
  TreeItem selected = window_->TreeSelection(IDC_CATALOGUE);
  ASSERT_NE(selected, 0u);
  EXPECT_TRUE(gbk::EqualsNoCase(window_->Text(IDC_SERVER_PATH), path))
      << window_->Text(IDC_SERVER_PATH);
  EXPECT_EQ(FileNameOf(TextOf(selected)).empty(), false);
  EXPECT_NE(TextOf(selected).find("  (ocxtest.ocx)"), std::string::npos);

  // Every class of the module is listed; the pictures are the module's own.
  for (const fixture::ControlFixture* control : fixture::kOcxTestClasses) {
    SCOPED_TRACE(control->displayName);
    TreeItem item = ItemOf(control->clsid);
    ASSERT_NE(item, 0u);
    EXPECT_EQ(TextOf(item), control->treeText);
  }
  // Index 0 is the built-in picture, used for a class that brings none, such as kEventsOnly.
  // Pictures loaded from the module come after it, so theirs are above 0.
  int gauge = window_->TreeItemImage(IDC_CATALOGUE, ItemOf(fixture::kGauge.clsid));
  int dial = window_->TreeItemImage(IDC_CATALOGUE, ItemOf(fixture::kDial.clsid));
  int plain = window_->TreeItemImage(IDC_CATALOGUE, ItemOf(fixture::kEventsOnly.clsid));
  EXPECT_GT(gauge, 0);
  EXPECT_GT(dial, 0);
  EXPECT_EQ(plain, 0);
  EXPECT_EQ(Pixel(gauge, 8, 8), RGB(255, 0, 0));
  EXPECT_EQ(Pixel(gauge, 1, 1), RGB(255, 255, 255));  // the grey background is transparent
  EXPECT_EQ(Pixel(dial, 8, 8), RGB(0, 0, 255));       // 32 wide, fitted into 16
  EXPECT_EQ(Pixel(dial, 8, 1), RGB(255, 255, 255));
  EXPECT_EQ(Pixel(0, 0, 0), RGB(255, 255, 255));  // the built-in picture's green corner
  EXPECT_NE(Pixel(0, 8, 8), RGB(255, 255, 255));

  // Unregister the selected entry.
  p.ui.ClearLog();
  // Queued before the click, which asks the question and reports the result in one go: two
  // messages, the question first and the success second.
  p.ui.QueueAnswer(Answer::Yes);
  window_->Click(IDC_BACK_OR_UNREGISTER);
  ASSERT_EQ(p.ui.messages.size(), 2u);
  EXPECT_EQ(p.ui.messages[0].request.title, "询问");
  EXPECT_EQ(p.ui.messages[1].request.text, "取消指定OCX组件的注册信息成功。");
  // Unregistering works on the module, so removing the one selected entry takes all its classes
  // away. The browser must remain, or an emptied tree would pass as well.
  for (const fixture::ControlFixture* control : fixture::kOcxTestClasses)
    EXPECT_EQ(ItemOf(control->clsid), 0u) << control->displayName;
  EXPECT_NE(ItemOf(kWebBrowserClsid), 0u);
}

TEST_F(CatalogueUnderWine, FilesThatDoNotRegisterLeaveTheCatalogueAlone) {
  // Kept to compare after each attempt. Equal item handles and the same image list show that the
  // tree was left as it stood, not refilled with equal entries.
  std::vector<TreeItem> items = window_->TreeItems(IDC_CATALOGUE);
  ImageListHandle images = dlg_->CatalogueEntries().images.get();
  for (const char* name :
       {fixture::kNotAModule, fixture::kNoRegisterModule, fixture::kFailRegisterModule}) {
    SCOPED_TRACE(name);
    Register(FixtureFile(name));
    ASSERT_EQ(p.ui.messages.size(), 1u);
    EXPECT_EQ(p.ui.messages[0].request.text, "指定文件不是OCX组件或注册失败！");
    EXPECT_EQ(p.ui.messages[0].request.title, "错误");
    EXPECT_EQ(window_->TreeItems(IDC_CATALOGUE), items);
    EXPECT_EQ(dlg_->CatalogueEntries().images.get(), images);
  }
}

}  // namespace
}  // namespace ocx
