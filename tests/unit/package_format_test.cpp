// The package writer against the example file, and the reader's tolerance of
// hand edits, with the control loading stood in by a table written by hand.
#include <gtest/gtest.h>

#include "package/host_lookup.h"
#include "package/package_format.h"
#include "unit/package_test_support.h"

namespace ocx {
namespace {

using namespace testing_support;

TEST(PackageWriterTest, ReproducesTheExampleFileByteForByte) {
  ComponentInfo component;
  TranslationTable table;
  FillGaugeRecords(&component, &table);
  std::string expected = ReadTestData("dgauge.opk");
  // ReadTestData returns an empty string for a file it cannot open, so the size is asserted first.
  // A missing or altered example then fails on its length instead of in a comparison of two long
  // texts.
  ASSERT_EQ(expected.size(), 1747u);
  // The explanatory block (header line included) is 876 bytes.
  ASSERT_EQ(expected.find("\r\n\r\n-----"), 874u);
  EXPECT_EQ(WritePackageText(component, table), expected);
}

// The line breaks around each searched marker pin it to a whole line, so a mention of the same
// words inside a longer line does not count as a section.
TEST(PackageWriterTest, SkipsEmptyKindsAndWritesMissingInterfacesEmpty) {
  ComponentInfo component;
  TranslationTable table;
  component.clsid = kGaugeClsid;
  AddRow(table, MemberKind::Property, "_D.P", "", "", kUnsupported);
  std::string text = WritePackageText(component, table);
  EXPECT_EQ(text.find("\r\n@@ 常量\r\n"), std::string::npos);
  EXPECT_EQ(text.find("\r\n@@ 事件\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n@@ 属性\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n@@ EVENT_IID = \r\n"), std::string::npos);
  // An unsupported row is written with flag 0, as a switched-off one is. With no name and no
  // description, it still gets its item line and two more line breaks.
  EXPECT_NE(text.find("\r\n##0 _D.P = \r\n\r\n\r\n"), std::string::npos);
  EXPECT_EQ(GuidText(Guid()), "");
  // The text form has capital hex digits whatever the input used: the lower-case GUID comes back
  // equal to kGaugeClsid.
  EXPECT_EQ(GuidText(ParseGuid("{a1b2c3d4-e5f6-4a7b-8c9d-0e1f2a3b4c5d}")), kGaugeClsid);
}

// Scans through hooks whose "control" is the gauge table with empty names.
class PackageScanTest : public ::testing::Test {
 protected:
  // Both stay empty unless a test fills them, and then a language 3 package is refused for want of
  // its conversion library.
  HeadlessRegistry registry;
  HeadlessModules modules;
  // Holds the result of the latest Scan. component(), table(), Name() and State() read from it,
  // and the reference Scan returns points to it, so the next Scan changes what an earlier
  // reference shows.
  PackageReadResult last;
  // Scan does not reset this count; a test that scans more than once sets it to 0 itself before
  // checking it.
  int loads = 0;
  bool loadWorks = true;
  bool resetUnsupported = false;  // the loader judges _DGauge.Reset unusable

  // The CLSID texts the reader asked for, in order. LoadGauge gives the gauge whatever the CLSID
  // is, so this list is what shows which control was wanted.
  std::vector<std::string> loadedClsids;

  // Starts from the example's translated records and wipes the translations, so a name or
  // description found in a row after a scan must have come from the package text. The attempt is
  // counted before loadWorks is looked at, so failed loads count too.
  LoadedControl LoadGauge() {
    LoadedControl loaded;
    ++loads;
    if (!loadWorks) {
      loaded.outcome = Outcome::Failed("载入指定OCX组件失败！");
      return loaded;
    }
    Document& doc = loaded.document;
    FillGaugeRecords(&doc.component, &doc.table);
    for (MemberKind kind :
         {MemberKind::Constant, MemberKind::Property, MemberKind::Event, MemberKind::Method})
      for (TableRow& row : doc.table[kind]) {
        row.name.clear();
        row.description.clear();
        // FillGaugeRecords leaves _DGauge.Reset at kOff. Setting it to kOn here means that a kOff
        // seen after a scan was read from the file.
        row.state = kOn;
      }
    // Has to follow the loop, which would set the row back to kOn. Row 0 is _DGauge.Reset, the one
    // method of the gauge.
    if (resetUnsupported) doc.table[MemberKind::Method].Row(0).state = kUnsupported;
    // Differs from the name and description in the example file, so a test can tell whether the
    // control's own or the file's value won.
    doc.component.name = "Gauge Control";
    doc.component.description = "from the control";
    return loaded;
  }

  const PackageReadResult& Scan(std::string text) {
    PackageReadHooks hooks;
    // The text is passed by mutable reference because the check may convert it in place, and the
    // scan then goes on with the converted text.
    hooks.checkLanguage = [this](std::string& t, int code, std::string* message) {
      return CheckPackageLanguage(registry, modules, t, code, message);
    };
    hooks.loadControl = [this](const std::string& clsid) {
      loadedClsids.push_back(clsid);
      return LoadGauge();
    };
    last = ReadPackageText(std::move(text), hooks);
    return last;
  }
  const ComponentInfo& component() const { return last.document.component; }
  const TranslationTable& table() const { return last.document.table; }
  // A missing key gives "<no row>", which keeps it apart from a row that exists but has an empty
  // name.
  std::string Name(MemberKind kind, const std::string& key) {
    int row = RowOf(table(), kind, key);
    return row < 0 ? "<no row>" : table()[kind].Row(row).name;
  }
  // The key must exist in this kind: the -1 that RowOf gives for an unknown key is not caught here
  // as it is in Name.
  ItemState State(MemberKind kind, const std::string& key) {
    return table()[kind].Row(RowOf(table(), kind, key)).state;
  }
};

// Ends its own line, so a text appended to it starts on the second line. As a plain array it
// cannot be joined to a literal; tests wrap the literal in std::string first.
const char kHead[] = "@@ TolvanOCX组件包装支持库\r\n";
const std::string kClsidLine = std::string("@@ CLSID = ") + kGaugeClsid + "\r\n";

TEST_F(PackageScanTest, ReadsTheExampleBack) {
  const PackageReadResult& r = Scan(ReadTestData("dgauge.opk"));
  EXPECT_TRUE(r.outcome.ok()) << r.outcome.message;
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(component().clsid, kGaugeClsid);
  EXPECT_EQ(component().name, "仪表盘");
  EXPECT_EQ(component().description, "显示一个数值的仪表盘。\r\n第二行说明。");
  ComponentInfo expectedComponent;
  TranslationTable expected;
  FillGaugeRecords(&expectedComponent, &expected);
  for (int k = 0; k < kMemberKindCount; ++k) {
    const TranslationKind& got = table()[static_cast<MemberKind>(k)];
    const TranslationKind& want = expected[static_cast<MemberKind>(k)];
    // Stops on a differing row count, because the loop below uses the same index in both tables.
    ASSERT_EQ(got.RowCount(), want.RowCount()) << k;
    for (int i = 0; i < got.RowCount(); ++i) {
      EXPECT_EQ(got.Row(i).name, want.Row(i).name) << k;
      EXPECT_EQ(got.Row(i).description, want.Row(i).description) << k;
      // Shows that the flag is taken from the file: the loader hands over _DGauge.Reset as kOn,
      // and the example's ##0 must turn it to kOff.
      EXPECT_EQ(got.Row(i).state, want.Row(i).state) << k;
    }
  }
}

TEST_F(PackageScanTest, ToleratesHandEdits) {
  struct Case {
    const char* what;
    std::string body;  // after the header line
    // Empty when the edit must not reach the row, which then keeps the empty name the loader gave
    // it.
    std::string name;  // of _DGauge.Style afterwards
    std::string description;
  };
  // Descriptions lose their outer blanks and keep inner line breaks: "  一行\r\n二行  \r\n\r\n" reads
  // as "一行\r\n二行". The LF-only body opens with a line break of its own, so an empty line after the
  // header is covered as well.
  const Case cases[] = {
      {"LF-only lines",
       "\n@@ CLSID = " + std::string(kGaugeClsid) + "\n@@ 属性\n##1 _DGauge.Style = 甲\n说明\n",
       "甲", "说明"},
      {"text after a NUL is ignored",
       kClsidLine + "@@ 属性\r\n##1 _DGauge.Style = 甲\r\n说明" + std::string(1, '\0') +
           "\r\n##1 _DGauge.Style = 乙\r\n",
       "甲", "说明"},
      {"no line end after the last item", kClsidLine + "@@ 属性\r\n##1 _DGauge.Style = 甲", "甲",
       ""},
      {"description ended by an @@ line",
       kClsidLine +
           "@@ 属性\r\n##1 _DGauge.Style = 甲\r\n  一行\r\n二行  \r\n\r\n@@ 组件名 = 新名\r\n",
       "甲", "一行\r\n二行"},
      {"description ended by a ## line",
       kClsidLine + "@@ 属性\r\n##1 _DGauge.Style = 甲\r\n说明\r\n##1 _DGauge.Nope = 乙\r\n", "甲",
       "说明"},
      {"items before the CLSID line change nothing",
       "@@ 属性\r\n##1 _DGauge.Style = 甲\r\n" + kClsidLine, "", ""},
      {"items before any section change nothing", kClsidLine + "##1 _DGauge.Style = 甲\r\n", "",
       ""},
      {"a key under the wrong section is ignored",
       kClsidLine + "@@ 方法\r\n##1 _DGauge.Style = 甲\r\n", "", ""},
      {"first of two equal item lines is overwritten by the second",
       kClsidLine + "@@ 属性\r\n##1 _DGauge.Style = 甲\r\n##1 _DGauge.Style = 乙\r\n", "乙", ""},
      {"an item without '=' matches nothing", kClsidLine + "@@ 属性\r\n##0 _DGauge.Style\r\n", "",
       ""},
  };
  // Each Scan loads a new gauge table, so no translation carries over from one case to the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PackageReadResult& r = Scan(kHead + c.body);
    EXPECT_TRUE(r.outcome.ok()) << r.outcome.message;
    // Asserted before the row is looked up: without a loaded control the key would have no row,
    // and Row would be called with -1.
    ASSERT_EQ(component().clsid, kGaugeClsid);
    EXPECT_EQ(Name(MemberKind::Property, "_DGauge.Style"), c.name);
    int row = RowOf(table(), MemberKind::Property, "_DGauge.Style");
    EXPECT_EQ(table()[MemberKind::Property].Row(row).description, c.description);
  }
}

TEST_F(PackageScanTest, AnyHeaderTextAfterAtAtSpaceIsAccepted) {
  EXPECT_TRUE(Scan("@@ something else entirely\r\n" + kClsidLine).outcome.ok());
  EXPECT_EQ(component().clsid, kGaugeClsid);
  // The first text lacks the space after the at signs, the second is empty, and the third has a
  // UTF-8 byte order mark that pushes the marker away from the start.
  for (std::string bad : {std::string("@@TolvanOCX\r\n") + kClsidLine, std::string(""),
                          std::string("\xEF\xBB\xBF@@ Tolvan")}) {
    EXPECT_EQ(Scan(bad).outcome.message, "指定文件不是组件包装支持库文件!");
    // The scan at the top of this test did load the gauge; a refused text must leave none of that
    // behind in the result.
    EXPECT_FALSE(last.document.Loaded());
  }
}

// The load at the CLSID line brings the control's own name and overwrites what was read before it.
// A name line after the CLSID line wins instead, as reading the example shows.
TEST_F(PackageScanTest, NameBeforeTheClsidLineIsReplacedByTheControls) {
  Scan(kHead + std::string("@@ 组件名 = 早\r\n") + kClsidLine);
  EXPECT_EQ(component().name, "Gauge Control");
}

TEST_F(PackageScanTest, UnsupportedStaysUnsupportedUnderAHandMadeOne) {
  resetUnsupported = true;
  Scan(kHead + kClsidLine + "@@ 方法\r\n##1 _DGauge.Reset = 复位\r\n");
  // The file's ##1 cannot switch on a member the loader judged unusable, yet its translated name
  // is still taken over.
  EXPECT_EQ(Name(MemberKind::Method, "_DGauge.Reset"), "复位");
  EXPECT_EQ(State(MemberKind::Method, "_DGauge.Reset"), kUnsupported);
}

TEST_F(PackageScanTest, FileNamingNoControlIsInvalid) {
  const PackageReadResult& r = Scan(kHead + std::string("@@ 组件名 = 名\r\n"));
  // Tells a package that names no control apart from one whose control could not be loaded; the
  // name line it did have is dropped from the result.
  EXPECT_FALSE(r.loadFailed);
  EXPECT_EQ(r.outcome.message, "指定包装文件无效!");
  EXPECT_EQ(component().name, "");
}

TEST_F(PackageScanTest, LanguageLines) {
  // The host folder is set for every case, so the outcome for language 3 depends on the library
  // alone.
  registry.SetValue(RegistryRoot::CurrentUser, kHostKey, "Path", "C:\\Tolvan\\lib");
  const std::string unknown =
      "指定OPK文件所使用的翻译语言为“未知语言”，而当前系统仅支持“中文(大陆)”语言。";
  const std::string traditional =
      "指定OPK文件所使用的翻译语言为“中文(港台)”，而当前系统仅支持“中文(大陆)”语言。";
  struct Case {
    const char* what;
    std::string body;
    bool withLibrary;
    // Empty when the package must be accepted.
    std::string error;
  };
  const Case cases[] = {
      {"no LANG line is language 1", kClsidLine, false, ""},
      {"language 1", "@@ LANG = 1\r\n" + kClsidLine, false, ""},
      {"language 2", "@@ LANG = 2\r\n" + kClsidLine, false, ""},
      {"language 3 with the library", "@@ LANG = 3\r\n" + kClsidLine, true, ""},
      {"language 3 without the library", "@@ LANG = 3\r\n" + kClsidLine, false, traditional},
      {"language 0 (no digits)", "@@ LANG = x\r\n" + kClsidLine, false, unknown},
      {"LANG without '='", "@@ LANG 1\r\n" + kClsidLine, false, unknown},
      {"language 4", "@@ LANG = 4\r\n" + kClsidLine, false, unknown},
      {"LANG after CLSID", kClsidLine + "@@ LANG = 1\r\n", false, "语言指定标记位置错误!"},
      {"a second LANG", "@@ LANG = 1\r\n@@ LANG = 1\r\n" + kClsidLine, false,
       "语言指定标记位置错误!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The fixture lives through the whole loop. Without this, the library added for one language 3
    // case would still be there for the next, which expects it to be missing.
    modules.modules.clear();
    if (c.withLibrary)
      modules.Add("C:\\Tolvan\\lib\\hzswap.qlb").textFunctions["HzSwap"] = [](char*, int) {
        return 1;
      };
    loads = 0;
    const PackageReadResult& r = Scan(kHead + c.body);
    EXPECT_EQ(r.outcome.message, c.error);
    // Also covers a LANG line after the CLSID line: the error leaves no loaded document in the
    // result, whatever was loaded before it.
    EXPECT_EQ(r.document.Loaded(), c.error.empty());
    // A refused language stops the scan before the control is loaded.
    bool beforeClsid = c.body.compare(0, 7, "@@ LANG") == 0;
    // Cases that begin with the CLSID line are left out, as the control may already be loaded when
    // their misplaced LANG line is met.
    if (!c.error.empty() && beforeClsid) {
      EXPECT_EQ(loads, 0);
    }
  }
}

TEST_F(PackageScanTest, ConversionRewritesTheTextTheScanGoesOnWith) {
  registry.SetValue(RegistryRoot::CurrentUser, kHostKey, "Path", "C:\\Tolvan\\lib");
  // The stand-in conversion turns every 'Q' into '1', in place.
  modules.Add("C:\\Tolvan\\lib\\hzswap.qlb").textFunctions["HzSwap"] = [](char* t, int) {
    // Runs to the terminating NUL and keeps the length, as an in-place conversion must.
    for (; *t; ++t)
      if (*t == 'Q') *t = '1';
    return 1;
  };
  Scan(kHead + std::string("@@ LANG = 3\r\n") + kClsidLine +
       "@@ 属性\r\n##Q _DGauge.Style = 甲\r\n");
  // "##Q" turns into "##1" only through the conversion, so the name arrives only if the scan reads
  // the converted text.
  EXPECT_EQ(Name(MemberKind::Property, "_DGauge.Style"), "甲");
}

// A hand edit left two CLSID lines: the last names the control, the one
// loaded and the one PackageClassId gives the installer; what stands before
// it belongs to no control.
TEST_F(PackageScanTest, OfTwoClassIdLinesTheLastNamesTheControl) {
  loadWorks = true;
  const std::string text = kHead +
                           std::string("@@ CLSID = {00000000-0000-0000-0000-0000000000EE}\r\n") +
                           "@@ 属性\r\n##1 _DGauge.Style = 甲\r\n\r\n" + kClsidLine +
                           "@@ 方法\r\n##0 _DGauge.Reset = 乙\r\n";
  const PackageReadResult& r = Scan(text);
  ASSERT_TRUE(r.outcome.ok()) << r.outcome.message;
  // One entry means that the first CLSID was never handed to the loader, not even as a failed
  // attempt.
  EXPECT_EQ(loadedClsids, std::vector<std::string>{kGaugeClsid});
  EXPECT_EQ(PackageClassId(text), kGaugeClsid);
  // The gauge has this key, but its item stood before the last CLSID line, so the row keeps its
  // empty name.
  EXPECT_EQ(Name(MemberKind::Property, "_DGauge.Style"), "");
  EXPECT_EQ(Name(MemberKind::Method, "_DGauge.Reset"), "乙");
}

TEST(PackageClassIdTest, TheValueOfTheLastClassIdLineAfterTheFirstLine) {
  // Values come back as plain text, so "{A}" need not be a real GUID. A last line without an
  // equals sign gives an empty result and does not fall back to the line before. The text with a
  // NUL needs its length spelled out, 6 + 16 + 2 + 16 = 40 bytes, or the string would end at the
  // NUL.
  const struct {
    const char* what;
    std::string text;
    std::string clsid;
  } cases[] = {
      {"the writer's one line", ReadTestData("dgauge.opk"), kGaugeClsid},
      {"two lines, LF only", "@@ x\n@@ CLSID = {A}\n@@ CLSID = {B}\n", "{B}"},
      {"the last line without a line end", "@@ x\r\n@@ CLSID = {A}\r\n@@ CLSID ={B}", "{B}"},
      {"only on the first line", "@@ CLSID = {A}\r\n", ""},
      {"the last has no '='", "@@ x\r\n@@ CLSID = {A}\r\n@@ CLSID {B}\r\n", ""},
      {"not at a line start", "@@ x\r\n @@ CLSID = {A}\r\n", ""},
      {"after a NUL", std::string("@@ x\r\n@@ CLSID = {A}\r\n\0\n@@ CLSID = {B}\r\n", 40), "{A}"},
      {"none", "@@ x\r\n", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(PackageClassId(c.text), c.clsid) << c.what;
}

TEST_F(PackageScanTest, FailedLoadStopsTheScan) {
  loadWorks = false;
  const PackageReadResult& r = Scan(kHead + kClsidLine + "@@ 组件名 = 名\r\n");
  EXPECT_TRUE(r.loadFailed);
  EXPECT_EQ(r.outcome.message, "载入指定OCX组件失败！");
  // The failed load's empty document is what remains: neither the CLSID nor the name line after it
  // shows up.
  EXPECT_EQ(component().clsid, "");
  EXPECT_EQ(component().name, "");
  EXPECT_EQ(loads, 1);
}

// Descriptions whose lines look like markers: the writer keeps them text, the
// reader gives back what was written, and a second save writes the same bytes.
TEST_F(PackageScanTest, MarkerLikeDescriptionLinesReadBackAsTheyWere) {
  // Taken as markers, these lines would refuse the language, load a control or rename
  // _DGauge.Style. The last two are indented already, so a reader that stripped every leading
  // space would not give them back unchanged.
  const std::string tricky = std::string("@@ LANG = 4\r\n@@ CLSID = ") + kGaugeClsid +
                             "\r\n##1 _DGauge.Style = 别的\r\n  ##0 x\r\n 普通行";
  Document written;
  FillGaugeRecords(&written.component, &written.table);
  // Set for the component and for a member, as both descriptions have to survive.
  written.component.description = tricky;
  written.table[MemberKind::Property].Row(0).description = tricky;
  const std::string first = WritePackageText(written.component, written.table);

  const PackageReadResult& r = Scan(first);
  ASSERT_TRUE(r.outcome.ok()) << r.outcome.message;
  EXPECT_EQ(loads, 1);  // the description's CLSID line loaded nothing
  EXPECT_EQ(component().description, tricky);
  EXPECT_EQ(table()[MemberKind::Property].Row(0).description, tricky);
  EXPECT_EQ(Name(MemberKind::Property, "_DGauge.Style"), "外观");
  EXPECT_EQ(WritePackageText(component(), table()), first);
}

TEST_F(PackageScanTest, AHandEditedMarkerLikeFirstLineIsSavedAsText) {
  // The reader trims the block's leading space, so the text begins "@@ LANG".
  std::string hand = kHead + kClsidLine + "@@ 组件说明信息:\r\n @@ LANG = 4\r\n";
  ASSERT_TRUE(Scan(hand).outcome.ok());
  EXPECT_EQ(component().description, "@@ LANG = 4");
  const std::string saved = WritePackageText(component(), table());
  // The writer puts a space before the line, which keeps it from being read as a language marker.
  EXPECT_NE(saved.find("\r\n @@ LANG = 4\r\n"), std::string::npos);
  Scan(saved);
  Document& again = last.document;
  // Had the space been lost on saving, this second scan would have refused language 4 and loaded
  // nothing.
  ASSERT_TRUE(again.Loaded()) << last.outcome.message;
  EXPECT_EQ(again.component.description, "@@ LANG = 4");
  EXPECT_EQ(WritePackageText(again.component, again.table), saved);
}

TEST_F(PackageScanTest, AShortFirstLineNeverHidesTheLinesAfterIt) {
  EXPECT_TRUE(Scan("@@ x\r\n" + kClsidLine).outcome.ok());
  EXPECT_EQ(component().clsid, kGaugeClsid);
  loads = 0;
  // The refusal proves that the second line was read although the header has just four characters.
  const PackageReadResult& r = Scan("@@ x\r\n@@ LANG = 4\r\n\r\n\r\n\r\n\r\n" + kClsidLine);
  EXPECT_EQ(r.outcome.message,
            "指定OPK文件所使用的翻译语言为“未知语言”，而当前系统仅支持“中文(大陆)”语言。");
  EXPECT_EQ(loads, 0);
}

}  // namespace
}  // namespace ocx
