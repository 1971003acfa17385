// The starter glossary beside the program: its lookups, and what it gives a
// control loaded through the wizard next to the memory, the stock names,
// the documentation and package files.
#include <gtest/gtest.h>

#include "naming/glossary.h"
#include "package/package_file.h"
#include "unit/package_test_support.h"
#include "unit/table_views.h"

namespace ocx {
namespace {

using namespace testing_support;

const char kGlossary[] = "C:\\Program Files\\ocxwrap\\glossary.txt";
const char kWords[] = "C:\\Program Files\\ocxwrap\\glossary-words.txt";
const char kMemory[] = "C:\\Program Files\\ocxwrap\\vextrin.log";

TEST(GlossaryLookupTest, LooksUpExactlyFirstThenIgnoringAsciiCase) {
  HeadlessFiles files;
  HeadlessSystem system;
  files.Put(kGlossary,
            "##NewValue = 新值\r\n\r\n\r\n"
            "##navigate2 = 导航2\r\n\r\n\r\n"
            "##Offset = 偏移\r\n偏移的说明\r\n\r\n"
            "##offset = 另一\r\n\r\n\r\n"
            "##\x81\x41 = 甲\r\n\r\n\r\n");  // a double-byte key whose second byte is 'A'
  Glossary glossary(files, system);
  glossary.Open(kGlossary);
  EXPECT_EQ(glossary.Path(), kGlossary);
  struct Case {
    const char* key;
    const char* name;  // null: not found
    const char* description;
  } cases[] =
      {
          {"NewValue", "新值", ""},
          {"newvalue", "新值", ""},
          {"NAVIGATE2", "导航2", ""},
          {"offset", "另一", ""},            // the exact key beats an earlier one of other case
          {"OFFSET", "偏移", "偏移的说明"},  // else the first of the keys equal ignoring case
          {"\x81\x41", "甲", ""},
          {"\x81\x61", nullptr, nullptr},  // another character, though its second byte is 'a'
          {"Navigate", nullptr, nullptr},
          {"", nullptr, nullptr},
      };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    std::string name = "x", description = "y";
    EXPECT_EQ(glossary.Suggest(c.key, &name, &description), c.name != nullptr);
    EXPECT_EQ(name, c.name ? c.name : "x");
    EXPECT_EQ(description, c.description ? c.description : "y");
  }
}

// Notepad saves a hand-edited file as UTF-8 or UTF-16 unless told otherwise.
TEST(GlossaryLookupTest, ReadsAFileAnEditorSavedInAnotherEncoding) {
  HeadlessFiles files;
  HeadlessSystem system;
  const std::string gbk = "##NewValue = 新值\r\n新的值\r\n\r\n";
  for (const std::string& bytes : {FromGbk("UTF-8", gbk), "\xEF\xBB\xBF" + FromGbk("UTF-8", gbk),
                                   "\xFF\xFE" + FromGbk("UTF-16LE", gbk)}) {
    files.Put(kGlossary, bytes);
    Glossary glossary(files, system);
    glossary.Open(kGlossary);
    std::string name, description;
    EXPECT_TRUE(glossary.Suggest("newvalue", &name, &description));
    EXPECT_EQ(name, "新值");
    EXPECT_EQ(description, "新的值");
  }
}

TEST(GlossaryLookupTest, AnAbsentOrUnreadableFileGivesNothing) {
  HeadlessFiles files;
  HeadlessSystem system;
  Glossary glossary(files, system);
  glossary.Open(kGlossary);
  std::string name, description;
  EXPECT_FALSE(glossary.Suggest("NewValue", &name, &description));
  EXPECT_FALSE(files.Has(kGlossary));

  files.Put(kGlossary, "##NewValue = 新值\r\n\r\n\r\n");
  files.MakeUnreadable(kGlossary);
  glossary.Open(kGlossary);
  EXPECT_EQ(glossary.Entries().Count(), 0);
  EXPECT_FALSE(glossary.Suggest("NewValue", &name, &description));
}

const char kUsersGlossary[] = "C:\\Users\\user\\AppData\\Roaming\\ocxwrap\\glossary.txt";

// The user's own file comes first, entry by entry: what it names wins, in
// any case of the key; what it lacks is the shipped file's.
TEST(GlossaryLookupTest, TheUsersOwnGlossaryComesBeforeTheShippedOne) {
  HeadlessFiles files;
  HeadlessSystem system;
  files.Put(kGlossary,
            "##Offset = 偏移\r\n偏移的说明\r\n\r\n"
            "##Zoom = 缩放\r\n\r\n\r\n"
            "##Caption = 标题\r\n\r\n\r\n");
  files.Put(kUsersGlossary,
            "##zoom = 放大倍数\r\n\r\n\r\n"
            "##NodeCheck = 节点勾选\r\n勾选节点时\r\n\r\n");
  Glossary glossary(files, system);
  EXPECT_TRUE(OpenGlossaries(glossary, system).empty());
  EXPECT_EQ(glossary.UsersPath(), kUsersGlossary);
  struct Case {
    const char* key;
    const char* name;
    const char* description;
  } cases[] = {
      {"Zoom", "放大倍数", ""},  // corrected, though the shipped key matches exactly
      {"NodeCheck", "节点勾选", "勾选节点时"},
      {"nodecheck", "节点勾选", "勾选节点时"},
      {"Offset", "偏移", "偏移的说明"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    std::string name, description;
    EXPECT_TRUE(glossary.Suggest(c.key, &name, &description));
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(description, c.description);
  }
  EXPECT_EQ(files.Get(kUsersGlossary).find("Caption"), std::string::npos) << "never written";

  // A file of the user's that cannot be read is said, and the shipped one still serves.
  files.MakeUnreadable(kUsersGlossary);
  EXPECT_EQ(OpenGlossaries(glossary, system),
            std::vector<std::string>{UnreadableGlossaryNotice(kUsersGlossary)});
  std::string name, description;
  EXPECT_TRUE(glossary.Suggest("Zoom", &name, &description));
  EXPECT_EQ(name, "缩放");
  // Without an application-data folder there is no file of the user's to read.
  system.appDataDirectory.clear();
  EXPECT_TRUE(OpenGlossaries(glossary, system).empty());
  EXPECT_EQ(glossary.UsersPath(), "");
}

const char kClsid[] = "{6D1A00ED-0000-4000-8000-0000000000EE}";

// A control loaded through the wizard's Next button, with a glossary and a
// memory beside the program as the test puts them there.
class GlossaryWizardTest : public ::testing::Test {
 protected:
  GlossaryWizardTest() {
    TypeNode& style = tb.Enum("GaugeStyle").Constant("gsRound").Constant("gsFlat");
    TypeNode& gauge = tb.Dispatch("_DGauge");
    gauge
        .PropGet("Caption", -518, VtType(VT_BSTR))  // a stock member
        .PropGet("Left", 1, VtType(VT_I4))
        .Doc("from the library")
        .PropGet("Top", 2, VtType(VT_I4))
        .Variable("Style", 3, style.Ref())
        .Method("Move", 4)
        .Param("x", VtType(VT_I4))
        .Param("y", VtType(VT_I4));
    TypeNode& events = tb.Dispatch("_DGaugeEvents");
    events.Method("Changed", 1).Param("NewValue", VtType(VT_I4));
    TypeNode& cls = tb.CoClass("Gauge")
                        .Implements(events, kImplTypeDefault | kImplTypeSource)
                        .Implements(gauge, kImplTypeDefault);
    tb.RegisterControl(p.controls, kClsid, "Gauge", cls);
    const std::string key = std::string("CLSID\\") + kClsid;
    p.registry.SetDefault(RegistryRoot::ClassesRoot, key, "Gauge");
    p.registry.CreateKey(RegistryRoot::ClassesRoot, key + "\\Control");
    p.registry.SetDefault(RegistryRoot::ClassesRoot, key + "\\InprocServer32",
                          "C:\\ocx\\gauge.ocx");
  }

  // Opens a wizard and loads the control through step 1.
  void OpenAndLoad() {
    window.reset();
    dlg = std::make_unique<WizardDialog>(p.platform);
    window = p.ui.Open(*dlg);
    dlg->RefreshCatalogue();
    window->SelectTreeItem(IDC_CATALOGUE, window->TreeFirstRoot(IDC_CATALOGUE));
    window->Click(IDC_NEXT);
    ASSERT_EQ(dlg->Step(), WizardStep::DescribeComponent)
        << ::testing::PrintToString(p.ui.MessageTexts());
  }
  const TranslationKind& Rows(MemberKind kind) const { return dlg->CurrentDocument().table[kind]; }
  const TableRow& Row(MemberKind kind, const std::string& key) const {
    static const TableRow none{};
    const int r = Rows(kind).FindRow(key);
    EXPECT_GE(r, 0) << key;
    return r < 0 ? none : Rows(kind).Row(r);
  }

  HeadlessPlatform p;
  TypeBuilder tb{"GaugeLib", "Gauge library", ""};
  std::unique_ptr<WizardDialog> dlg;
  std::unique_ptr<HeadlessWindow> window;
};

const char kGlossaryText[] =
    "##Caption = 词Caption\r\n释Caption\r\n\r\n"
    "##Left = 词Left\r\n释Left\r\n\r\n"
    "##top = 词Top\r\n\r\n\r\n"
    "##Move = 词Move\r\n释Move\r\n\r\n"
    "##X = 词x\r\n\r\n\r\n"
    "##NewValue = 词NewValue\r\n\r\n\r\n"
    "##GSROUND = 词gsRound\r\n\r\n\r\n";

// Names come from the memory, else the stock table, else the glossary;
// descriptions from the memory, else the documentation, else the glossary.
TEST_F(GlossaryWizardTest, FillsMembersParametersAndConstantsNothingElseNamed) {
  p.files.Put(kGlossary, kGlossaryText);
  p.files.Put(kMemory, "##Top = 顶端\r\n\r\n\r\n");
  OpenAndLoad();
  EXPECT_EQ(dlg->StarterGlossary().Path(), kGlossary);
  struct Case {
    MemberKind kind;
    const char* key;
    const char* name;
    const char* description;
    bool suggested;  // the glossary's proposal
  } cases[] = {
      {MemberKind::Property, "_DGauge.Caption", "标题", "释Caption", false},  // stock name
      {MemberKind::Property, "_DGauge.Left", "词Left", "from the library", true},
      {MemberKind::Property, "_DGauge.Top", "顶端", "", false},  // memory, though empty there
      {MemberKind::Property, "_DGauge.Style", "", "", false},
      {MemberKind::Method, "_DGauge.Move", "词Move", "释Move", true},
      {MemberKind::Method, "_DGauge.Move.x", "词x", "", true},
      {MemberKind::Method, "_DGauge.Move.y", "", "", false},
      {MemberKind::Event, "_DGaugeEvents.Changed.NewValue", "词NewValue", "", true},
      {MemberKind::Constant, "GaugeStyle.gsRound", "词gsRound", "", true},
      {MemberKind::Constant, "GaugeStyle.gsFlat", "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(Row(c.kind, c.key).name, c.name);
    EXPECT_EQ(Row(c.kind, c.key).description, c.description);
    EXPECT_EQ(Row(c.kind, c.key).suggested, c.suggested);
  }
  EXPECT_FALSE(dlg->Modified());

  // Saving writes the glossary's names into the package but teaches the
  // memory only names that are not proposals; a name the user types is
  // theirs, and then wins over the glossary at the next load.
  window->Click(IDC_NEXT);                   // step 3
  window->SelectCombo(IDC_MEMBER_KIND, 2);  // methods
  window->Type(IDC_MEMBER_NAME, "挪动");
  EXPECT_FALSE(Row(MemberKind::Method, "_DGauge.Move").suggested);
  p.ui.QueueFile("C:\\work\\gauge.opk");
  ASSERT_TRUE(dlg->SavePackage());
  EXPECT_NE(p.files.Get("C:\\work\\gauge.opk").find("_DGauge.Left = 词Left"), std::string::npos);
  EXPECT_LT(dlg->Memory().Entries().Find("Left"), 0);
  EXPECT_LT(dlg->Memory().Entries().Find("x"), 0);
  EXPECT_LT(dlg->Memory().Entries().Find("gsRound"), 0);
  EXPECT_GE(dlg->Memory().Entries().Find("Caption"), 0);  // the stock name is the program's own
  window->CloseBox();
  EXPECT_NE(p.files.Get(kMemory).find("##Move = 挪动"), std::string::npos);
  EXPECT_EQ(p.files.Get(kMemory).find("##Left"), std::string::npos);
  EXPECT_EQ(p.files.Get(kGlossary), kGlossaryText);  // never written
  p.files.Put(kMemory, "##Left = 左边\r\n\r\n\r\n");
  OpenAndLoad();
  EXPECT_EQ(Row(MemberKind::Property, "_DGauge.Left").name, "左边");
  EXPECT_EQ(Row(MemberKind::Property, "_DGauge.Left").description, "from the library");
}

// The user's own glossary names rows in the window as the shipped one
// does, before it; the memory still wins over both.
TEST_F(GlossaryWizardTest, TheUsersOwnGlossaryNamesBeforeTheShippedOne) {
  p.files.Put(kGlossary, kGlossaryText);
  p.files.Put(kUsersGlossary, "##left = 左侧\r\n\r\n\r\n##Style = 风格\r\n\r\n\r\n"
                              "##Top = 上边\r\n\r\n\r\n");
  p.files.Put(kMemory, "##Top = 顶端\r\n\r\n\r\n");
  OpenAndLoad();
  EXPECT_EQ(Row(MemberKind::Property, "_DGauge.Left").name, "左侧");
  EXPECT_EQ(Row(MemberKind::Property, "_DGauge.Style").name, "风格");
  EXPECT_EQ(Row(MemberKind::Property, "_DGauge.Top").name, "顶端");
  EXPECT_EQ(Row(MemberKind::Method, "_DGauge.Move").name, "词Move");
}

const char kWordsText[] =
    "move\t移动\r\n"
    "to\t到\tf\t转为\r\n"
    "flat\t平面\r\n"
    "round\t圆形\r\n"
    "style\t样式\r\n"
    "x\t横坐标\r\n"
    "y\t纵坐标\r\n"
    "new\t新\r\n"
    "value\t值\r\n"
    "changed\t已改变\ta\r\n";

// What neither the memory, the stock table, the documentation nor the
// glossary's own entries name is composed from the word tables beside it;
// a constant loses the prefix its enumeration's constants share first.
TEST_F(GlossaryWizardTest, ComposesWhatNothingElseNamed) {
  p.files.Put(kGlossary, "##Left = 词Left\r\n\r\n\r\n##Round = 词Round\r\n\r\n\r\n");
  p.files.Put(kWords, kWordsText);
  p.files.Put(kMemory, "##Top = 顶端\r\n\r\n\r\n");
  OpenAndLoad();
  struct Case {
    MemberKind kind;
    const char* key;
    const char* name;
  } cases[] = {
      {MemberKind::Property, "_DGauge.Caption", "标题"},  // stock name
      {MemberKind::Property, "_DGauge.Left", "词Left"},   // the glossary's entry
      {MemberKind::Property, "_DGauge.Top", "顶端"},      // memory
      {MemberKind::Property, "_DGauge.Style", "样式"},
      {MemberKind::Method, "_DGauge.Move", "移动"},
      {MemberKind::Method, "_DGauge.Move.x", "横坐标"},
      {MemberKind::Event, "_DGaugeEvents.Changed", "已改变"},
      {MemberKind::Event, "_DGaugeEvents.Changed.NewValue", "新值"},
      {MemberKind::Constant, "GaugeStyle.gsRound", "词Round"},  // the entry without "gs"
      {MemberKind::Constant, "GaugeStyle.gsFlat", "平面"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(Row(c.kind, c.key).name, c.name);
  }
  EXPECT_FALSE(dlg->Modified());
  // Composed names reach the memory only once the user accepts them.
  p.ui.QueueFile("C:\\work\\gauge.opk");
  ASSERT_TRUE(dlg->SavePackage());
  window->CloseBox();
  EXPECT_EQ(p.files.Get(kMemory).find("##Style"), std::string::npos);
  OpenAndLoad();
  window->Click(IDC_NEXT);  // step 3
  window->Click(IDC_ACCEPT_SUGGESTIONS);  // the properties shown, with their constants
  EXPECT_TRUE(dlg->Modified());
  p.ui.QueueFile("C:\\work\\gauge.opk");
  ASSERT_TRUE(dlg->SavePackage());
  window->CloseBox();
  EXPECT_NE(p.files.Get(kMemory).find("##Style = 样式"), std::string::npos);
  EXPECT_NE(p.files.Get(kMemory).find("##gsFlat = 平面"), std::string::npos);
  EXPECT_EQ(p.files.Get(kMemory).find("##Move"), std::string::npos);  // methods were not shown
  EXPECT_EQ(p.files.Get(kWords), kWordsText);  // never written
}

// Without the file the rows are what the loader gives without a glossary.
TEST_F(GlossaryWizardTest, WithoutTheFileTheRowsAreAsWithoutAGlossary) {
  p.files.Put(kMemory, "##Top = 顶端\r\n\r\n\r\n");
  OpenAndLoad();
  TranslationMemory memory(p.files, p.system);
  memory.Open(kMemory);
  LoadedControl plain = LoadControl(ControlPorts{p.controls, p.files}, kClsid, &memory);
  ASSERT_TRUE(plain.outcome.ok());
  for (MemberKind kind :
       {MemberKind::Property, MemberKind::Event, MemberKind::Method, MemberKind::Constant}) {
    const TranslationKind& expected = plain.document.table[kind];
    EXPECT_EQ(KeysOf(Rows(kind)), KeysOf(expected));
    EXPECT_EQ(NamesOf(Rows(kind)), NamesOf(expected));
    EXPECT_EQ(DescriptionsOf(Rows(kind)), DescriptionsOf(expected));
    EXPECT_EQ(StatesOf(Rows(kind)), StatesOf(expected));
  }
  EXPECT_EQ(Row(MemberKind::Property, "_DGauge.Left").name, "");
  EXPECT_FALSE(p.files.Has(kGlossary));
}

// A package's names replace the rows it names: the user's, unless one is
// the very name the glossary proposes for its row and the memory does not
// hold it. The rows it does not name are filled as a fresh load fills them.
TEST_F(GlossaryWizardTest, APackageLoadedAgainKeepsProposalsApart) {
  p.files.Put(kGlossary, kGlossaryText);
  p.files.Put(kMemory, "##Move = 词Move\r\n\r\n\r\n");
  p.files.Put("C:\\work\\again.opk",
              std::string("@@ TolvanOCX组件包装支持库\r\n@@ CLSID = ") + kClsid +
                  "\r\n@@ 属性\r\n"
                  "##1 _DGauge.Left = 词Left\r\n\r\n"  // the glossary's proposal
                  "##1 _DGauge.Top = 顶边\r\n\r\n"     // not what it proposes
                  "##1 _DGauge.Caption = 标题\r\n\r\n"
                  "@@ 方法\r\n"
                  "##1 _DGauge.Move = 词Move\r\n\r\n"  // proposed, and the memory's too
                  "##1 _DGauge.Move.x = \r\n\r\n");
  OpenAndLoad();
  p.ui.QueueFile("C:\\work\\again.opk");
  p.ui.QueueAnswer(Answer::Yes);  // it lacks most members: open it all the same
  dlg->LoadPackage();
  ASSERT_TRUE(dlg->CurrentDocument().Loaded()) << ::testing::PrintToString(p.ui.MessageTexts());
  struct Case {
    MemberKind kind;
    const char* key;
    const char* name;
    bool suggested;
  } cases[] = {
      {MemberKind::Property, "_DGauge.Left", "词Left", true},
      {MemberKind::Property, "_DGauge.Top", "顶边", false},
      {MemberKind::Property, "_DGauge.Caption", "标题", false},
      {MemberKind::Method, "_DGauge.Move", "词Move", false},
      {MemberKind::Method, "_DGauge.Move.x", "", false},
      {MemberKind::Event, "_DGaugeEvents.Changed.NewValue", "词NewValue", true},  // not in the file
      {MemberKind::Constant, "GaugeStyle.gsRound", "词gsRound", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(Row(c.kind, c.key).name, c.name);
    EXPECT_EQ(Row(c.kind, c.key).suggested, c.suggested);
  }
}

}  // namespace
}  // namespace ocx
