// The translation memory: its file read at start-up, fed by saved packages,
// written back at exit, and its suggestions for the next control. What the
// window and the console say of it is in wizard_memory_test and
// cli_memory_test.
#include <gtest/gtest.h>

#include "naming/glossary.h"
#include "package/package_file.h"
#include "naming/translation_memory.h"
#include "typemodel/load_control.h"
#include "unit/package_test_support.h"

namespace ocx {
namespace {

using namespace testing_support;

// Runs TranslationMemory on in-memory files, so a test can set the exact bytes Open finds and
// compare the exact bytes Save leaves. The usual path is Put, Open, Remember, Save, then Get. A
// second TranslationMemory over the same files plays the next run of the program, sharing nothing
// with the first but what was saved. The failure tests switch reading or writing off between those
// steps, so the order of the switches and calls matters. The last two tests go wider: where the
// file lives, and how texts travel from a saved package to another control.
const char kMemory[] = "C:\\Program Files\\ocxwrap\\vextrin.log";

// This list and the two below follow entry order, so the same index in all three is the same
// entry.
std::vector<std::string> Keys(const TranslationMemory& memory) {
  std::vector<std::string> out;
  for (const MemoryEntry& entry : memory.Entries()) out.emplace_back(entry.key);
  return out;
}
std::vector<std::string> Names(const TranslationMemory& memory) {
  std::vector<std::string> out;
  for (const MemoryEntry& entry : memory.Entries()) out.emplace_back(entry.name);
  return out;
}
std::vector<std::string> Descriptions(const TranslationMemory& memory) {
  std::vector<std::string> out;
  for (const MemoryEntry& entry : memory.Entries()) out.emplace_back(entry.description);
  return out;
}

class MemoryTest : public ::testing::Test {
 protected:
  // Members are built in declaration order; memory is constructed from files and system, so it has
  // to stay below them.
  HeadlessFiles files;
  HeadlessSystem system;
  TranslationMemory memory{files, system};
};

TEST_F(MemoryTest, ReadsHandEditedFilesAndWritesThemBackNormalised) {
  // Mixes what an editor may leave: text before any entry, a repeated key, a ## line without "=",
  // bare LF endings, an indented description, and a last line with no line end.
  files.Put(kMemory,
            "stray text before any entry\r\n"
            "##Caption = 标题\r\n组件上显示的文本。\r\n\r\n"
            "##Caption = 第二个\r\n被丢弃\r\n"
            "## no equals sign\r\n"
            "##Index = 索引\n  第一行\n@@ ends the description\n"
            "##Value = 值\r\n两行\r\n说明\r\n"
            "##Last = 末");
  memory.Open(kMemory);
  // Six ## lines give five entries. The second Caption is dropped together with its description,
  // while the line without "=" keeps its place with an empty key and name.
  EXPECT_EQ(Keys(memory), (std::vector<std::string>{"Caption", "", "Index", "Value", "Last"}));
  EXPECT_EQ(Names(memory), (std::vector<std::string>{"标题", "", "索引", "值", "末"}));
  EXPECT_EQ(Descriptions(memory),
            (std::vector<std::string>{"组件上显示的文本。", "", "第一行", "两行\r\n说明", ""}));
  // Find gives the position in file order, counting the empty-key entry: Caption 0, empty 1, Index
  // 2. Case matters, and -1 means no such key.
  EXPECT_EQ(memory.Entries().Find("Index"), 2);
  EXPECT_EQ(memory.Entries().Find("index"), -1);
  memory.Save();
  // Every entry takes the same shape: key and name, the description, a blank line. An empty
  // description still gets its own line, hence the three line ends after Last.
  EXPECT_EQ(files.Get(kMemory),
            "##Caption = 标题\r\n组件上显示的文本。\r\n\r\n"
            "## = \r\n\r\n\r\n"
            "##Index = 索引\r\n第一行\r\n\r\n"
            "##Value = 值\r\n两行\r\n说明\r\n\r\n"
            "##Last = 末\r\n\r\n\r\n");
}

TEST_F(MemoryTest, RememberingReplacesBothTextsAndIgnoresEmptyItems) {
  files.Put(kMemory, "##Caption = 标题\r\n说明\r\n\r\n##Index = 索引\r\n\r\n");
  memory.Open(kMemory);
  // One empty text is enough to wipe the old one: 标题 is gone afterwards. Only when both are empty,
  // as for Index next, does the old entry stand.
  memory.Remember("Caption", "", "只有说明");
  memory.Remember("Index", "", "");
  memory.Remember("Value", "值", "");
  EXPECT_EQ(Keys(memory), (std::vector<std::string>{"Caption", "Index", "Value"}));
  EXPECT_EQ(Names(memory), (std::vector<std::string>{"", "索引", "值"}));
  EXPECT_EQ(Descriptions(memory), (std::vector<std::string>{"只有说明", "", ""}));
  // Filled beforehand so that an empty suggestion, which must overwrite them, differs from outputs
  // never touched.
  std::string name = "x", description = "y";
  EXPECT_TRUE(memory.Suggest("Caption", &name, &description));
  EXPECT_EQ(name, "");
  EXPECT_EQ(description, "只有说明");
  EXPECT_FALSE(memory.Suggest("caption", &name, &description));
}

TEST_F(MemoryTest, MarkerLikeDescriptionLinesSurviveTheFile) {
  memory.Open(kMemory);
  // Written as it stands, the ##Index line would be read back as a second entry and cut the
  // description short. The checks below want one key and the same text.
  memory.Remember("Caption", "标题", "第一行\r\n##Index = 索引\r\n @@ 组件名 = x");
  memory.Save();
  TranslationMemory next(files, system);
  next.Open(kMemory);
  EXPECT_EQ(Keys(next), std::vector<std::string>{"Caption"});
  EXPECT_EQ(Descriptions(next),
            std::vector<std::string>{"第一行\r\n##Index = 索引\r\n @@ 组件名 = x"});
}

TEST_F(MemoryTest, FailedWriteAtExitKeepsTheOldFile) {
  const std::string old = "##Caption = 标题\r\n说明\r\n\r\n";
  files.Put(kMemory, old);
  memory.Open(kMemory);
  memory.Remember("Index", "索引", std::string(200, 'x'));
  // The 200-character description makes the new text much longer than this limit, so the save
  // breaks off midway.
  files.failWriteAfter = 10;
  memory.Save();
  EXPECT_EQ(files.Get(kMemory), old);
}

TEST_F(MemoryTest, FileUnreadableAtStartIsMergedIntoOrLeftAlone) {
  const std::string old = "##Caption = 标题\r\n说明\r\n\r\n##Index = 索引\r\n\r\n\r\n";
  // Still unreadable at exit: untouched.
  files.Put(kMemory, old);
  files.MakeUnreadable(kMemory);
  memory.Open(kMemory);
  EXPECT_EQ(memory.Entries().Count(), 0);
  const std::vector<std::string> notices = memory.TakeNotices();
  ASSERT_EQ(notices.size(), 1u);  // said, never silently skipped
  // rfind from position 0 compares the start only; the rest of the notice may vary.
  EXPECT_EQ(notices[0].rfind("无法读取翻译记忆文件 " + std::string(kMemory), 0), 0u) << notices[0];
  memory.Remember("Value", "值", "");
  // The entries on disk were never seen, so writing now would lose Caption and Index. Save reports
  // false instead.
  EXPECT_FALSE(memory.Save());
  files.unreadable.clear();
  EXPECT_EQ(files.Get(kMemory), old);

  // Readable again by then: this run's entries merged into what it holds.
  files.MakeUnreadable(kMemory);
  TranslationMemory next(files, system);
  next.Open(kMemory);
  // Lifted after Open and before Save: next started empty, so Save itself has to read the file
  // again to merge.
  files.unreadable.clear();
  // Each entry shows one case of the merge: Caption exists only on disk and stays, Index is in
  // both and this run's texts win, Value is new and goes last.
  next.Remember("Index", "序号", "新说明");
  next.Remember("Value", "值", "");
  next.Save();
  EXPECT_EQ(
      files.Get(kMemory),
      "##Caption = 标题\r\n说明\r\n\r\n##Index = 序号\r\n新说明\r\n\r\n##Value = 值\r\n\r\n\r\n");
}

// A file nothing can be read from may be a user's translations in a form
// this program does not know: it is kept under a free name that says so,
// never overwritten, and this run's entries start a new memory.
TEST_F(MemoryTest, AFileThatYieldsNoEntryIsSetAsideAndANewMemoryStarts) {
  // Holds a zero byte in the middle, so the string below is built with an explicit length; from
  // the pointer alone it would end there. The minus 1 leaves out the literal's own terminator.
  static const char kRandom[] = "\x01\x9f garbage \xfe\x00 more";
  const std::string folder = "C:\\Program Files\\ocxwrap\\";
  // The order counts: both passes share the same files, and the first leaves its aside name taken,
  // which is why the second expects the -2 name.
  const struct {
    std::string bytes;
    std::string aside;
  } cases[] = {
      {std::string(kRandom, sizeof kRandom - 1), folder + "vextrin.unreadable.log"},
      {std::string(5000, '=') + "\r\n" + std::string(5000, '='),
       folder + "vextrin.unreadable-2.log"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.aside);
    files.Put(kMemory, c.bytes);
    TranslationMemory run(files, system);
    run.Open(kMemory);
    EXPECT_EQ(run.Entries().Count(), 0);
    EXPECT_EQ(files.Get(c.aside), c.bytes);
    const std::vector<std::string> notices = run.TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find(c.aside), std::string::npos) << notices[0];
    EXPECT_TRUE(run.TakeNotices().empty());  // said once
    run.Remember("Caption", "标题", "");
    EXPECT_TRUE(run.Save());
    // The one entry of this run and none of the old bytes, which now live under the aside name
    // alone.
    EXPECT_EQ(files.Get(kMemory), "##Caption = 标题\r\n\r\n\r\n");
    EXPECT_FALSE(files.Has(std::string(kMemory) + ".bak"));
  }
  EXPECT_EQ(files.Get(cases[0].aside), cases[0].bytes);  // the second never took its name

  // Where it cannot be renamed it stays as it is, and nothing replaces it.
  files.Put(kMemory, cases[0].bytes);
  files.MakeUnwritable(folder);
  TranslationMemory stuck(files, system);
  stuck.Open(kMemory);
  EXPECT_EQ(stuck.TakeNotices().size(), 1u);
  stuck.Remember("Caption", "标题", "");
  // With the rename refused, the old bytes are still at kMemory, so Save must decline rather than
  // replace them.
  EXPECT_FALSE(stuck.Save());
  EXPECT_EQ(files.Get(kMemory), cases[0].bytes);
}

TEST_F(MemoryTest, AFileSavedAsUnicodeIsReadAndWrittenBackAsGbk) {
  const std::string gbk = "##Caption = 标题\r\n组件上显示的文本。\r\n\r\n";
  // FF FE is the byte order mark of little-endian UTF-16. The full comparison after Save shows
  // that the mark is gone too.
  files.Put(kMemory, "\xFF\xFE" + FromGbk("UTF-16LE", gbk));
  memory.Open(kMemory);
  EXPECT_EQ(Names(memory), std::vector<std::string>{"标题"});
  memory.Save();
  EXPECT_EQ(files.Get(kMemory), gbk);
}

TEST(MemoryLocationTest, BesideTheProgramWhereItCanBeWrittenElseInTheUsersFolder) {
  HeadlessFiles files;
  HeadlessSystem system;
  system.appDataDirectory = "C:\\Users\\li\\AppData\\Roaming\\";
  MemoryLocation beside = LocateMemory(files, system);
  EXPECT_EQ(beside.path, kMemory);
  EXPECT_FALSE(beside.moved);

  files.Put(kMemory, "##Caption = 标题\r\n\r\n\r\n");
  files.MakeUnwritable("C:\\Program Files\\ocxwrap\\");
  MemoryLocation away = LocateMemory(files, system);
  const std::string userFile = "C:\\Users\\li\\AppData\\Roaming\\ocxwrap\\vextrin.log";
  EXPECT_EQ(away.path, userFile);
  // Two paths now: seedPath is where the first entries are read from, path is where Save writes.
  EXPECT_EQ(away.seedPath, kMemory);
  EXPECT_TRUE(away.moved);
  // The first run starts from the copy beside the program and writes its own.
  TranslationMemory memory(files, system);
  memory.Open(away);
  EXPECT_EQ(Keys(memory), std::vector<std::string>{"Caption"});
  memory.Remember("Index", "索引", "");
  memory.Save();
  EXPECT_EQ(files.Get(userFile), "##Caption = 标题\r\n\r\n\r\n##Index = 索引\r\n\r\n\r\n");
  EXPECT_EQ(files.Get(kMemory), "##Caption = 标题\r\n\r\n\r\n");
  // Later runs find it there and say nothing.
  MemoryLocation again = LocateMemory(files, system);
  // The folder is still not writable; what has changed is that the user's file now exists, so
  // moved is false.
  EXPECT_EQ(again.path, userFile);
  EXPECT_FALSE(again.moved);
}

TEST(MemoryFlowTest, SavedItemsAreOfferedToTheNextControlButNotWhileReadingAPackage) {
  HeadlessPlatform p;
  GaugeControl gauge(p);
  TranslationMemory memory(p.files, p.system);
  memory.Open(kMemory);
  const ControlPorts ports{p.controls, p.files};
  LoadedControl loaded = LoadControl(ports, kGaugeClsid, &memory);
  ASSERT_TRUE(loaded.outcome.ok());
  int param = RowOf(loaded.document.table, MemberKind::Event, "_DGaugeEvents.Changed.NewValue");
  ASSERT_GE(param, 0);
  // A reference into the document, so the edits below are what SavePackageFile writes.
  TableRow& row = loaded.document.table[MemberKind::Event].Row(param);
  row.name = "新数值";
  row.description = "改变后的值";
  // Passing the memory here is what feeds it. The key is the last part of the row's path:
  // _DGaugeEvents.Changed.NewValue is remembered as NewValue.
  ASSERT_TRUE(SavePackageFile(p.files, "C:\\work\\gauge.opk", loaded.document, &memory).ok());
  EXPECT_EQ(Keys(memory), std::vector<std::string>{"NewValue"});  // nothing else had a text
  // nextRun knows only what is in the file, so this has to come before its Open.
  memory.Save();

  // Another control with a parameter of the same name, in the next run.
  TypeBuilder other("MeterLib");
  TypeNode& meter = other.Dispatch("_DMeter");
  // A method's parameter this time, where the remembered one belonged to an event: the bare name
  // matches across controls and member kinds.
  meter.Method("Set", 1).Param("NewValue", VtType(VT_I4));
  TypeNode& cls = other.CoClass("Meter").Implements(meter, kImplTypeDefault);
  const char* meterClsid = "{11111111-2222-3333-4444-555555555555}";
  other.RegisterControl(p.controls, meterClsid, "Meter", cls);
  TranslationMemory nextRun(p.files, p.system);
  nextRun.Open(kMemory);
  LoadedControl meterLoad = LoadControl(ports, meterClsid, &nextRun);
  ASSERT_TRUE(meterLoad.outcome.ok());
  int r = RowOf(meterLoad.document.table, MemberKind::Method, "_DMeter.Set.NewValue");
  ASSERT_GE(r, 0);
  EXPECT_EQ(meterLoad.document.table[MemberKind::Method].Row(r).name, "新数值");
  EXPECT_EQ(meterLoad.document.table[MemberKind::Method].Row(r).description, "改变后的值");

  // Reading a package that does not mention the parameter: no suggestion.
  p.files.Put("C:\\work\\bare.opk",
              std::string("@@ TolvanOCX组件包装支持库\r\n@@ CLSID = ") + kGaugeClsid + "\r\n");
  // Takes no memory, unlike LoadControl above, so a row the package leaves out keeps an empty name
  // even though NewValue is remembered.
  PackageReadResult read = LoadPackageFile(
      PackagePorts{p.files, p.registry, p.modules, p.controls, p.system}, "C:\\work\\bare.opk");
  ASSERT_TRUE(read.outcome.ok());
  param = RowOf(read.document.table, MemberKind::Event, "_DGaugeEvents.Changed.NewValue");
  EXPECT_EQ(read.document.table[MemberKind::Event].Row(param).name, "");
}

// Suggests a name for anything it is asked about, as a glossary that
// composes one from any word would.
class AnswersEverything : public NameSuggestions {
 public:
  bool Suggest(const std::string& shortKey, std::string* name, std::string*) const override {
    *name = "编的" + shortKey;
    return true;
  }
};

// "参数N" is what this program calls a parameter the type information leaves
// unnamed: one control's translation of it means nothing for another's.
TEST(MemoryFlowTest, UnnamedParametersNeitherTakeNorGiveMemoryNames) {
  HeadlessPlatform p;
  p.files.Put(kMemory, "##参数2 = 旧的\r\n\r\n\r\n##by = 步长\r\n\r\n\r\n");
  TypeBuilder types("MeterLib");
  TypeNode& meter = types.Dispatch("_DMeter");
  meter.Method("Move", 1).Param("by", VtType(VT_I4)).Param("", VtType(VT_I4));
  meter.Method("参数1", 2);  // a member of that name is named like any other
  TypeNode& cls = types.CoClass("Meter").Implements(meter, kImplTypeDefault);
  const char* clsid = "{11111111-2222-3333-4444-555555555555}";
  types.RegisterControl(p.controls, clsid, "Meter", cls);
  TranslationMemory memory(p.files, p.system);
  memory.Open(kMemory);
  const AnswersEverything composer;
  LoadedControl loaded = LoadControl(ControlPorts{p.controls, p.files}, clsid, &memory, &composer);
  ASSERT_TRUE(loaded.outcome.ok());
  TranslationKind& methods = loaded.document.table[MemberKind::Method];
  const int unnamed = RowOf(loaded.document.table, MemberKind::Method, "_DMeter.Move.参数2");
  ASSERT_GE(unnamed, 0);  // still shown
  EXPECT_EQ(methods.Row(unnamed).name, "");
  EXPECT_EQ(methods.Row(RowOf(loaded.document.table, MemberKind::Method, "_DMeter.Move.by")).name,
            "步长");
  EXPECT_EQ(methods.Row(RowOf(loaded.document.table, MemberKind::Method, "_DMeter.参数1")).name,
            "编的参数1");

  // Named by hand: into the package, not into the memory; the member's
  // composed name, once accepted, is remembered like any other.
  methods.Row(unnamed).name = "距离";
  AcceptSuggestions(methods);
  ASSERT_TRUE(SavePackageFile(p.files, "C:\\work\\meter.opk", loaded.document, &memory).ok());
  EXPECT_NE(p.files.Get("C:\\work\\meter.opk").find("_DMeter.Move.参数2 = 距离"),
            std::string::npos);
  std::string name, description;
  ASSERT_TRUE(memory.Suggest("参数2", &name, &description));
  EXPECT_EQ(name, "旧的");
  EXPECT_TRUE(memory.Suggest("参数1", &name, &description));  // the member's
}

}  // namespace
}  // namespace ocx
