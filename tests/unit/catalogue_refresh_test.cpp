// The catalogue: which registry entries are controls and what their
// entries and pictures are (through ReadCatalogue), and how the wizard's
// tree shows them, refreshes and waits.
#include <gtest/gtest.h>

#include <algorithm>

#include "catalogue/catalogue.h"
#include "catalogue_test_support.h"

namespace ocx::testing {
namespace {

class CatalogueRefresh : public ::testing::Test {
 protected:
  // Opening the window reads the catalogue, so a test fills the registry first. The window is
  // declared after the dialog and the platform and is therefore destroyed before them.
  std::unique_ptr<HeadlessWindow> Open() { return p.ui.Open(dlg); }
  // The catalogue entry shown by a tree item, as (clsid, path).
  std::pair<std::string, std::string> EntryOf(TreeItem item) {
    // A tree item carries an index into the entries, not its own position, since the tree is
    // sorted and the entries are not. EXPECT_LT lets the test run on after a failure, and at()
    // then throws instead of reading past the end.
    auto index = static_cast<std::size_t>(window->TreeItemData(IDC_CATALOGUE, item));
    const std::vector<CatalogueEntry>& entries = dlg.CatalogueEntries().entries;
    EXPECT_LT(index, entries.size());
    return {entries.at(index).clsid, entries.at(index).serverPath};
  }

  HeadlessPlatform p;
  WizardDialog dlg{p.platform};
  std::unique_ptr<HeadlessWindow> window;
};

// The registry entries of the first test: which of them are controls, and
// what each one's entry says.
void AddMixedClasses(HeadlessRegistry& r) {
  // Of the eleven classes added here six are listed: those ending in A, C, D, 12, 13 and 14. B has
  // no Control key, E has no server, F and 10 have no display name, and 11 cannot be opened.
  // Changing a class here means changing the expected list in the first test.
  AddControl(r, "{00000000-0000-0000-0000-00000000000A}", "Grid Control", "C:\\Ctl\\grid.ocx");
  // An ordinary COM class: server and name, but no Control key.
  r.SetDefault(kCr, "CLSID\\{00000000-0000-0000-0000-00000000000B}", "Plain Class");
  r.SetDefault(kCr, "CLSID\\{00000000-0000-0000-0000-00000000000B}\\InprocServer32", "C:\\p.dll");
  // Out-of-process and handler-only controls: listed without a file name.
  r.SetDefault(kCr, "CLSID\\{00000000-0000-0000-0000-00000000000C}", "Local Control");
  // The Control key is left without a value; its presence alone marks the class as a control.
  r.CreateKey(kCr, "CLSID\\{00000000-0000-0000-0000-00000000000C}\\Control");
  r.SetDefault(kCr, "CLSID\\{00000000-0000-0000-0000-00000000000C}\\LocalServer32", "C:\\l.exe");
  r.SetDefault(kCr, "CLSID\\{00000000-0000-0000-0000-00000000000D}", "Handler Control");
  r.CreateKey(kCr, "CLSID\\{00000000-0000-0000-0000-00000000000D}\\Control");
  r.CreateKey(kCr, "CLSID\\{00000000-0000-0000-0000-00000000000D}\\InprocHandler32");
  // A control with no server key at all.
  r.SetDefault(kCr, "CLSID\\{00000000-0000-0000-0000-00000000000E}", "Serverless");
  r.CreateKey(kCr, "CLSID\\{00000000-0000-0000-0000-00000000000E}\\Control");
  // Empty and missing display names give no entry.
  AddControl(r, "{00000000-0000-0000-0000-00000000000F}", "", "C:\\Ctl\\empty.ocx");
  r.CreateKey(kCr, "CLSID\\{00000000-0000-0000-0000-000000000010}\\Control");
  r.SetDefault(kCr, "CLSID\\{00000000-0000-0000-0000-000000000010}\\InprocServer32", "C:\\n.ocx");
  // A key that does not open is skipped; the walk goes on.
  AddControl(r, "{00000000-0000-0000-0000-000000000011}", "Locked", "C:\\Ctl\\locked.ocx");
  r.SetUnopenable(kCr, "CLSID\\{00000000-0000-0000-0000-000000000011}");
  // A server path ending in a backslash: no file name to show, path kept.
  AddControl(r, "{00000000-0000-0000-0000-000000000012}", "Folder Server", "C:\\Ctl\\");
  // A key name and a display name far beyond 64 bytes neither end the walk
  // nor lose the control.
  std::string longName(100, 'W');
  // The braces and the id take 38 characters, so this key name has 98. The entry must keep it
  // whole as its clsid.
  std::string longKey = "{00000000-0000-0000-0000-000000000013}" + std::string(60, 'x');
  AddControl(r, longKey, longName, "C:\\Ctl\\long.ocx");
  // Added after the long names so that a walk which stopped at them would show up as a missing
  // entry.
  AddControl(r, "{00000000-0000-0000-0000-000000000014}", "After Long", "C:\\Ctl\\after.ocx");
}

TEST(ReadCatalogueTest, ListsOnlyRegisteredControlsWithTheirServerFile) {
  HeadlessPlatform p;
  AddMixedClasses(p.registry);
  Catalogue catalogue = ReadCatalogue(CataloguePorts{p.registry, p.modules, p.images});
  ASSERT_TRUE(catalogue.readable);
  std::vector<std::string> texts;
  for (const CatalogueEntry& entry : catalogue.entries) texts.push_back(entry.text);
  // Sorted here because this test is about which classes are listed, not about their order.
  std::sort(texts.begin(), texts.end());
  const std::string longName(100, 'W');
  // An entry's text is the display name, two spaces and the server's file name in brackets. Where
  // no file name can be had, the name stands alone: "C:\\Ctl\\" has nothing after its last
  // backslash, so the text is just "Folder Server".
  EXPECT_EQ(texts, (std::vector<std::string>{"After Long  (after.ocx)", "Folder Server",
                                             "Grid Control  (grid.ocx)", "Handler Control",
                                             "Local Control", longName + "  (long.ocx)"}));
  auto entry = [&](const std::string& text) {
    for (const CatalogueEntry& e : catalogue.entries)
      if (e.text == text) return std::make_pair(e.clsid, e.serverPath);
    return std::make_pair(std::string("<none>"), std::string());
  };
  using Entry = std::pair<std::string, std::string>;
  EXPECT_EQ(entry("Grid Control  (grid.ocx)"),
            Entry("{00000000-0000-0000-0000-00000000000A}", "C:\\Ctl\\grid.ocx"));
  // The path stays empty although the class has a LocalServer32 value: only an in-process server
  // counts as the entry's server path.
  EXPECT_EQ(entry("Local Control"), Entry("{00000000-0000-0000-0000-00000000000C}", ""));
  EXPECT_EQ(entry("Folder Server"), Entry("{00000000-0000-0000-0000-000000000012}", "C:\\Ctl\\"));
  EXPECT_EQ(entry(longName + "  (long.ocx)").first,
            "{00000000-0000-0000-0000-000000000013}" + std::string(60, 'x'));
  // Each key opened during the walk is closed again, also for the classes that were passed over.
  EXPECT_EQ(p.registry.OpenKeyCount(), 0);
}

// The tree shows every entry of the catalogue, with its picture, and the
// server path of the one selected.
TEST_F(CatalogueRefresh, TheTreeShowsEachEntryAndTheSelectedOnesServer) {
  AddMixedClasses(p.registry);
  window = Open();
  std::vector<std::string> shown = TreeTexts(*window), listed;
  // The entries are in registry order, so they are sorted before being compared with what the tree
  // shows.
  for (const CatalogueEntry& entry : dlg.CatalogueEntries().entries) listed.push_back(entry.text);
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(shown, listed);
  for (TreeItem item : window->TreeItems(IDC_CATALOGUE)) {
    auto index = static_cast<std::size_t>(window->TreeItemData(IDC_CATALOGUE, item));
    ASSERT_LT(index, dlg.CatalogueEntries().entries.size());
    // The picture number must be the one of the entry the item points at; after sorting, an item's
    // place in the tree says nothing about it.
    EXPECT_EQ(window->TreeItemImage(IDC_CATALOGUE, item),
              dlg.CatalogueEntries().entries[index].image);
  }
  EXPECT_EQ(EntryOf(FindItem(*window, "Grid Control  (grid.ocx)")).first,
            "{00000000-0000-0000-0000-00000000000A}");

  window->SelectTreeItem(IDC_CATALOGUE, FindItem(*window, "Grid Control  (grid.ocx)"));
  EXPECT_EQ(window->Text(IDC_SERVER_PATH), "C:\\Ctl\\grid.ocx");
  // Selecting a control without an in-process server after one that has a path shows that the old
  // path is cleared and not left standing.
  window->SelectTreeItem(IDC_CATALOGUE, FindItem(*window, "Local Control"));
  EXPECT_EQ(window->Text(IDC_SERVER_PATH), "");
  EXPECT_EQ(p.registry.OpenKeyCount(), 0);
}

// "beta" is registered before "Alpha", so registry order and tree order differ and the two can be
// told apart below.
TEST_F(CatalogueRefresh, RebuildsSortedWithoutSelectionAndRestoresTheWindow) {
  AddControl(p.registry, "{00000000-0000-0000-0000-000000000001}", "beta", "C:\\b.ocx");
  AddControl(p.registry, "{00000000-0000-0000-0000-000000000002}", "Alpha", "C:\\a.ocx");
  AddControl(p.registry, "{00000000-0000-0000-0000-000000000003}", "控件", "C:\\c.ocx");
  window = Open();
  EXPECT_EQ(TreeTexts(*window),
            (std::vector<std::string>{"Alpha  (a.ocx)", "beta  (b.ocx)", "控件  (c.ocx)"}));
  // Entries keep registry order in the lists; the tree alone is sorted.
  EXPECT_EQ(dlg.CatalogueEntries().entries.front().clsid, "{00000000-0000-0000-0000-000000000001}");

  window->SelectTreeItem(IDC_CATALOGUE, window->TreeFirstRoot(IDC_CATALOGUE));
  ASSERT_EQ(window->Text(IDC_SERVER_PATH), "C:\\a.ocx");
  // Kept only for comparison after the refresh, which destroys the list behind it.
  ImageListHandle oldImages = dlg.CatalogueEntries().images.get();
  dlg.RefreshCatalogue();

  // Zero stands for no selection. A refresh drops the selection made above, and the server path
  // that belonged to it goes with it.
  EXPECT_EQ(window->TreeSelection(IDC_CATALOGUE), 0u);
  EXPECT_EQ(window->Text(IDC_SERVER_PATH), "");
  EXPECT_EQ(window->FocusedControl(), IDC_CATALOGUE);
  EXPECT_TRUE(window->IsControlVisible(IDC_CATALOGUE));
  EXPECT_TRUE(window->IsControlVisible(IDC_SERVER_PATH));
  EXPECT_FALSE(window->IsControlVisible(IDC_WAITING));
  EXPECT_FALSE(p.ui.waitCursor);
  EXPECT_EQ(window->ItemHeight(IDC_CATALOGUE), 17);
  EXPECT_EQ(TreeTexts(*window).size(), 3u);
  EXPECT_EQ(dlg.CatalogueEntries().entries.size(), 3u);

  // The image list is made anew from the built-in bitmap, and the old one is gone.
  EXPECT_EQ(p.images.LiveLists(), 1);
  EXPECT_NE(dlg.CatalogueEntries().images.get(), oldImages);
  EXPECT_EQ(window->TreeImageList(IDC_CATALOGUE), dlg.CatalogueEntries().images.get());
  const HeadlessImages::List& list = p.images.lists.at(dlg.CatalogueEntries().images.get());
  EXPECT_EQ(list.width, 16);
  EXPECT_EQ(list.grow, 5);
  // None of the three controls has a toolbox bitmap, so the list holds only the built-in picture
  // at index 0.
  ASSERT_EQ(list.images.size(), 1u);
  EXPECT_EQ(list.images[0].resourceId, IDB_OCX);
  EXPECT_EQ(list.images[0].mask.green, 255);
  // The sum is zero only if both parts are, so with the line above the mask is pure green: 0, 255,
  // 0.
  EXPECT_EQ(list.images[0].mask.red + list.images[0].mask.blue, 0);
}

TEST_F(CatalogueRefresh, WaitingTextIsPaintedWhileTheTreeIsHidden) {
  // A registry whose walk looks at the window the moment it starts.
  struct Watching : HeadlessRegistry {
    std::function<void()> onEnum;
    bool EnumKey(RegistryKey key, std::uint32_t index, std::string* name) override {
      // Index 0 marks the start of a walk. The hook is still empty while the window opens, so that
      // first reading runs without the checks, which need a window that is not yet assigned.
      if (index == 0 && onEnum) onEnum();
      return HeadlessRegistry::EnumKey(key, index, name);
    }
  };
  Watching registry;
  AddControl(registry, "{00000000-0000-0000-0000-000000000001}", "One", "C:\\one.ocx");
  // The same fakes as the fixture's platform, except that the registry is the watching one. The
  // fixture's own dialog is not opened in this test.
  Platform watched{p.ui,     p.system, p.controls, registry,    p.modules,
                   p.images, p.files,  p.shell,    p.hostWindow};
  WizardDialog wizard(watched);
  window = p.ui.Open(wizard);
  // Taken before the refresh, so a higher count inside the hook proves a paint that happened
  // between the start of the refresh and the start of the walk.
  int paintsBefore = window->PaintCount();
  bool checked = false;
  // The walk runs inside the refresh call, with no message loop in between to paint the window.
  // The waiting text must therefore be painted outright before the walk begins, or the user would
  // not see it until the work was over.
  registry.onEnum = [&] {
    EXPECT_FALSE(window->IsControlVisible(IDC_CATALOGUE));
    EXPECT_FALSE(window->IsControlVisible(IDC_SERVER_PATH));
    EXPECT_TRUE(window->IsControlVisible(IDC_WAITING));
    EXPECT_GT(window->PaintCount(), paintsBefore);
    EXPECT_TRUE(p.ui.waitCursor);
    checked = true;
  };
  wizard.RefreshCatalogue();
  // Without this flag the test would pass even if the hook had never run.
  EXPECT_TRUE(checked);
  EXPECT_FALSE(window->IsControlVisible(IDC_WAITING));
  EXPECT_EQ(TreeTexts(*window), std::vector<std::string>{"One  (one.ocx)"});
}

TEST_F(CatalogueRefresh, UnopenableClassesKeyGivesAnEmptyTreeBackAndSaysSo) {
  AddControl(p.registry, "{00000000-0000-0000-0000-000000000001}", "One", "C:\\one.ocx");
  window = Open();
  window->SelectTreeItem(IDC_CATALOGUE, window->TreeFirstRoot(IDC_CATALOGUE));
  ASSERT_EQ(window->Text(IDC_SERVER_PATH), "C:\\one.ocx");

  // Made unopenable only after the window has shown a control, so there is an old list, selection
  // and path that the failed refresh must clear.
  p.registry.SetUnopenable(kCr, "CLSID");
  dlg.RefreshCatalogue();

  // The waiting text goes and the tree comes back, empty, with nothing left
  // that points at the old entries or their pictures.
  EXPECT_FALSE(window->IsControlVisible(IDC_WAITING));
  EXPECT_TRUE(window->IsControlVisible(IDC_CATALOGUE));
  EXPECT_TRUE(window->IsControlVisible(IDC_SERVER_PATH));
  EXPECT_TRUE(window->TreeItems(IDC_CATALOGUE).empty());
  EXPECT_EQ(window->Text(IDC_SERVER_PATH), "");
  EXPECT_TRUE(dlg.CatalogueEntries().entries.empty());
  // The tree must not keep the handle of the destroyed list. With no live list left, what it holds
  // has to match the handle of the emptied catalogue.
  EXPECT_EQ(window->TreeImageList(IDC_CATALOGUE), dlg.CatalogueEntries().images.get());
  EXPECT_EQ(p.images.LiveLists(), 0);
  EXPECT_FALSE(p.ui.waitCursor);
  ASSERT_EQ(p.ui.messages.size(), 1u);
  EXPECT_EQ(p.ui.messages[0].request.text, "无法读取系统中已注册的组件列表!");
  EXPECT_EQ(p.ui.messages[0].request.icon, MessageIcon::Exclamation);

  // Readable again: the next refresh lists the controls as before.
  p.registry.SetUnopenable(kCr, "CLSID", false);
  dlg.RefreshCatalogue();
  EXPECT_EQ(TreeTexts(*window), std::vector<std::string>{"One  (one.ocx)"});
  // The count is still the one from the failed refresh, so a refresh that succeeds shows no
  // message.
  EXPECT_EQ(p.ui.messages.size(), 1u);
}

// --- toolbox images ---

struct ToolboxCase {
  // Becomes the suffix of the test's name, so it must be unique and made of letters, digits or
  // underscores, as GoogleTest requires.
  const char* name;
  const char* bitmap32;  // nullptr: no ToolboxBitmap32 key
  const char* bitmap;    // nullptr: no ToolboxBitmap key
  bool ownImage;         // false: the built-in image 0
};

class CatalogueToolbox : public ::testing::TestWithParam<ToolboxCase> {};

TEST_P(CatalogueToolbox, PicksTheImage) {
  const ToolboxCase& c = GetParam();
  HeadlessPlatform p;
  const std::string key = "CLSID\\{00000000-0000-0000-0000-000000000001}";
  AddControl(p.registry, "{00000000-0000-0000-0000-000000000001}", "Pictured", "C:\\Ctl\\p.ocx");
  // A null value leaves the key out altogether, which is not the same as a useless value: only an
  // absent newer key lets the older one be read.
  if (c.bitmap32) p.registry.SetDefault(kCr, key + "\\ToolboxBitmap32", c.bitmap32);
  if (c.bitmap) p.registry.SetDefault(kCr, key + "\\ToolboxBitmap", c.bitmap);
  // These two modules hold all the pictures there are: bitmap 3 in one and bitmap 1 in the other.
  // A case that expects its own image must come down to one of these pairs, and an empty bitmap is
  // enough because only its presence matters.
  p.modules.Add("C:\\Ctl\\a b.ocx").bitmaps[3] = {};
  p.modules.Add("C:\\Ctl\\one.ocx").bitmaps[1] = {};

  Catalogue catalogue = ReadCatalogue(CataloguePorts{p.registry, p.modules, p.images});
  ASSERT_EQ(catalogue.entries.size(), 1u);
  int image = catalogue.entries[0].image;
  const HeadlessImages::List& list = p.images.lists.at(catalogue.images.get());
  if (c.ownImage) {
    // The built-in picture has index 0 and the control's own is appended behind it, so a single
    // control with a picture gets 1.
    ASSERT_EQ(image, 1);
    ASSERT_EQ(list.images.size(), 2u);
    // A control's own picture is masked with light grey, unlike the built-in one, whose mask is
    // green.
    EXPECT_EQ(list.images[1].mask.red, 192);
    EXPECT_EQ(list.images[1].mask.green, 192);
    EXPECT_EQ(list.images[1].mask.blue, 192);
  } else {
    EXPECT_EQ(image, 0);
    EXPECT_EQ(list.images.size(), 1u);
  }
  // Pictures come from modules mapped as data only, each freed again.
  EXPECT_EQ(p.modules.codeLoads, 0);
  EXPECT_EQ(p.modules.OpenModules(), 0);
  EXPECT_EQ(p.modules.LiveBitmaps(), 0);
}

// The value is split at commas. In ",C:\\Ctl\\one.ocx,,1" the empty parts fall out, leaving the
// path and 1. The number is read as far as its digits go, so " +1px" gives 1, and only its low 16
// bits count: 65537 is 65536 + 1 and also gives 1. In the last case the older value names a good
// picture, but the newer key exists and its 0 settles the matter, so the built-in picture is used.
INSTANTIATE_TEST_SUITE_P(
    Values, CatalogueToolbox,
    ::testing::Values(ToolboxCase{"QuotedPath", "\"C:\\Ctl\\a b.ocx\", 3", nullptr, true},
                      ToolboxCase{"PlainPath", "C:\\Ctl\\one.ocx,1", nullptr, true},
                      ToolboxCase{"EmptyPartsSkipped", ",C:\\Ctl\\one.ocx,,1", nullptr, true},
                      ToolboxCase{"TextAfterLastQuoteDropped", "\"C:\\Ctl\\one.ocx\"x,1", nullptr,
                                  true},
                      ToolboxCase{"SignAndTrailingText", "C:\\Ctl\\one.ocx, +1px", nullptr, true},
                      ToolboxCase{"Low16Bits", "C:\\Ctl\\one.ocx,65537", nullptr, true},
                      ToolboxCase{"NoComma", "C:\\Ctl\\one.ocx", nullptr, false},
                      ToolboxCase{"Zero", "C:\\Ctl\\one.ocx,0", nullptr, false},
                      ToolboxCase{"Negative", "C:\\Ctl\\one.ocx,-1", nullptr, false},
                      ToolboxCase{"NoDigits", "C:\\Ctl\\one.ocx,abc", nullptr, false},
                      ToolboxCase{"MissingModule", "C:\\Ctl\\gone.ocx,1", nullptr, false},
                      ToolboxCase{"MissingBitmap", "C:\\Ctl\\one.ocx,2", nullptr, false},
                      ToolboxCase{"OlderKeyWhenNewerIsAbsent", nullptr, "C:\\Ctl\\one.ocx,1", true},
                      ToolboxCase{"NewerKeyWinsEvenWhenUseless", "C:\\Ctl\\one.ocx,0",
                                  "C:\\Ctl\\one.ocx,1", false}),
    [](const ::testing::TestParamInfo<ToolboxCase>& info) { return info.param.name; });

TEST(CatalogueToolboxSharing, ControlsOfOneServerMapItOnceForTheirPictures) {
  HeadlessPlatform p;
  const char* const clsids[] = {"{00000000-0000-0000-0000-000000000001}",
                                "{00000000-0000-0000-0000-000000000002}",
                                "{00000000-0000-0000-0000-000000000003}"};
  // The first two values name one file in different letter case, and the third names a module that
  // does not exist.
  const char* const values[] = {"C:\\Ctl\\one.ocx,1", "c:\\ctl\\ONE.ocx, 2", "C:\\Ctl\\gone.ocx,1"};
  for (int i = 0; i < 3; ++i) {
    AddControl(p.registry, clsids[i], "Pictured", "C:\\Ctl\\one.ocx");
    p.registry.SetDefault(kCr, std::string("CLSID\\") + clsids[i] + "\\ToolboxBitmap32", values[i]);
  }
  p.modules.Add("C:\\Ctl\\one.ocx").bitmaps[1] = {};
  // Adding the same path again must give back the same module, since the test needs both bitmaps
  // in it.
  p.modules.Add("C:\\Ctl\\one.ocx").bitmaps[2] = {};
  Catalogue catalogue = ReadCatalogue(CataloguePorts{p.registry, p.modules, p.images});
  ASSERT_EQ(catalogue.entries.size(), 3u);
  std::vector<int> images;
  for (const CatalogueEntry& entry : catalogue.entries) images.push_back(entry.image);
  std::sort(images.begin(), images.end());
  // The missing module gives the built-in 0, and the two pictures of the shared server are
  // appended as 1 and 2. Sorting leaves open which control got which.
  EXPECT_EQ(images, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(p.modules.dataLoads, 1);  // one.ocx, for both of its pictures
  EXPECT_EQ(p.modules.OpenModules(), 0);
  EXPECT_EQ(p.modules.LiveBitmaps(), 0);
}

TEST(CatalogueToolboxFailure, BitmapThatCannotBeAppendedGetsTheBuiltInPicture) {
  HeadlessPlatform p;
  AddControl(p.registry, "{00000000-0000-0000-0000-000000000001}", "Pictured", "C:\\p.ocx");
  p.registry.SetDefault(kCr, "CLSID\\{00000000-0000-0000-0000-000000000001}\\ToolboxBitmap32",
                        "C:\\p.ocx,1");
  p.modules.Add("C:\\p.ocx").bitmaps[1] = {};
  // The module and its bitmap still load; only appending the picture to the image list fails. The
  // bitmap must be freed on this path as well.
  p.images.failAdds = true;
  Catalogue catalogue = ReadCatalogue(CataloguePorts{p.registry, p.modules, p.images});
  ASSERT_EQ(catalogue.entries.size(), 1u);
  // Never -1: the tree would take it as "ask the window", and nothing answers.
  EXPECT_EQ(catalogue.entries[0].image, 0);
  EXPECT_EQ(p.modules.LiveBitmaps(), 0);
}

}  // namespace
}  // namespace ocx::testing
