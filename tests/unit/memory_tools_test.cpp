// The memory as the user mends it: the draft's search, edits and merges,
// and the spreadsheet file it goes to and comes from.
#include <gtest/gtest.h>

#include "naming/memory_csv.h"
#include "naming/memory_draft.h"
#include "unit/package_test_support.h"

namespace ocx {
namespace {

using namespace testing_support;

const char kMemory[] = "C:\\m\\vextrin.log";
const char kCsv[] = "C:\\m\\memory.csv";

MemoryEntries EntriesOf(const std::string& memoryText) {
  MemoryEntries entries;
  ParseMemoryText(memoryText, entries);
  return entries;
}

// Texts a spreadsheet cell may hold: every one comes back as it went out.
TEST(MemoryCsvTest, WhatIsExportedReadsBackTheSame) {
  const MemoryEntries entries = EntriesOf(
      "##Caption = 标题\r\n组件上显示的文本。\r\n\r\n"
      "##Move = 移动,位置\r\n把组件移到 \"x, y\"。\r\n第二行\r\n\r\n"
      "##Index = 索引\r\n\r\n\r\n"
      "##没有等号\r\n无键的条目\r\n\r\n");  // no key: no import could take it back
  MemoryDraft draft(entries);
  int records = 0;
  const std::string text = WriteMemoryCsv(draft, &records);
  EXPECT_EQ(records, 3);
  EXPECT_EQ(text,
            "key,name,description\r\n"
            "Caption,标题,组件上显示的文本。\r\n"
            "Move,\"移动,位置\",\"把组件移到 \"\"x, y\"\"。\r\n第二行\"\r\n"
            "Index,索引,\r\n");
  MemoryCsv read = ParseMemoryCsv(text);
  ASSERT_TRUE(read.ok) << read.error;
  ASSERT_EQ(read.records.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(read.records[i].key, entries.Entry(i).key);
    EXPECT_EQ(read.records[i].name, entries.Entry(i).name);
    EXPECT_EQ(read.records[i].description, entries.Entry(i).description);
  }
}

TEST(MemoryCsvTest, ReadsWhatSpreadsheetsAndEditorsWrite) {
  // Bare LF line ends, a line break inside a cell, blank and empty rows,
  // trailing empty columns, a header of another case, a file of two columns.
  MemoryCsv read = ParseMemoryCsv(
      "KEY, Name ,Description\n"
      "Left, 左边 ,\"第一行\n第二行\"\n"
      "\n"
      ",,\n"
      "Top,顶端,,,\n"
      "\"Width\",\"\"\n");
  ASSERT_TRUE(read.ok) << read.error;
  ASSERT_EQ(read.records.size(), 3u);
  EXPECT_EQ(read.records[0].name, "左边");
  EXPECT_EQ(read.records[0].description, "第一行\r\n第二行");
  EXPECT_EQ(read.records[1].key, "Top");
  EXPECT_TRUE(read.records[1].hasDescription);
  EXPECT_EQ(read.records[2].key, "Width");
  EXPECT_FALSE(read.records[2].hasDescription);

  read = ParseMemoryCsv("Left,左边\r\n");
  ASSERT_TRUE(read.ok);
  EXPECT_FALSE(read.records[0].hasDescription);
}

// A record the memory cannot hold as it stands refuses the whole file,
// saying which line.
TEST(MemoryCsvTest, ARecordTheMemoryCannotHoldRefusesTheFile) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"a,甲\r\nb,\"乙\r\n", "第 2 行的引号没有结束。"},
      {"a,甲\r\n,乙,说明\r\n", "第 2 行没有英文名。"},
      {"a=b,甲\r\n", "第 1 行英文名中有“=”或换行。"},
      {"a,\"甲\r\n乙\"\r\nb,丙\r\n", "第 1 行中文名称中有换行。"},
      {"a,甲,说明,多余\r\n", "第 1 行多于三列（英文名、中文名称、说明）。"},
      {"a,\"甲\"乙\r\n", "第 1 行的引号后面还有文字。"},
      {"a,甲,\"一\r\n二\"\r\nb,\"乙\r\n", "第 3 行的引号没有结束。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    MemoryCsv read = ParseMemoryCsv(c.text);
    EXPECT_FALSE(read.ok);
    EXPECT_TRUE(read.records.empty());
    EXPECT_EQ(read.error, c.error);
  }
}

TEST(MemoryCsvTest, FilesGoOutAsUtf8OrGbkAndComeBackEitherWay) {
  HeadlessFiles files;
  HeadlessSystem system;
  MemoryDraft draft(EntriesOf("##Caption = 标题\r\n说明\r\n\r\n"));
  const std::string gbk = "key,name,description\r\nCaption,标题,说明\r\n";

  ASSERT_TRUE(ExportMemoryCsv(files, system, kCsv, draft, CsvEncoding::Utf8WithBom).ok());
  EXPECT_EQ(files.Get(kCsv), "\xEF\xBB\xBF" + FromGbk("UTF-8", gbk));
  MemoryCsv read = ImportMemoryCsv(files, system, kCsv);
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.records[0].name, "标题");

  ASSERT_TRUE(ExportMemoryCsv(files, system, kCsv, draft, CsvEncoding::Gbk).ok());
  EXPECT_EQ(files.Get(kCsv), gbk);
  read = ImportMemoryCsv(files, system, kCsv);
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.records[0].description, "说明");

  // Characters GBK lacks, NUL bytes and an unreadable file import nothing.
  files.Put(kCsv,
            "\xEF\xBB\xBF"
            "a,\xF0\x9F\x98\x80\r\nb,x\r\n");
  read = ImportMemoryCsv(files, system, kCsv);
  EXPECT_FALSE(read.ok);
  EXPECT_TRUE(read.records.empty());
  EXPECT_NE(read.error.find("GBK不能表示的字符"), std::string::npos) << read.error;
  files.Put(kCsv, std::string("a,b\r\n\0\0c,d\r\n", 12));
  EXPECT_FALSE(ImportMemoryCsv(files, system, kCsv).ok);
  files.MakeUnreadable(kCsv);
  EXPECT_FALSE(ImportMemoryCsv(files, system, kCsv).ok);
}

TEST(MemoryDraftTest, SearchesKeysWithoutCaseAndChineseTextsAsTheyStand) {
  MemoryDraft draft(
      EntriesOf("##ZoomOut = 缩放输出\r\n\r\n\r\n"
                "##onmouseout = 鼠标输出\r\n鼠标离开时\r\n\r\n"
                "##\x81\x41x = 甲\r\n\r\n\r\n"
                "##Index = 索引\r\n\r\n\r\n"));
  struct Case {
    const char* query;
    std::vector<int> found;
  } cases[] = {
      {"out", {0, 1}},
      {"OUT", {0, 1}},
      {"输出", {0, 1}},
      {"离开", {1}},
      {" index ", {3}},
      {"", {0, 1, 2, 3}},
      {"ax", {}},  // 'A' is the second byte of a double-byte
                   // character there
      {"\x41x", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    EXPECT_EQ(draft.Search(c.query), c.found);
  }
  draft.Remove(1);
  EXPECT_EQ(draft.Search("out"), std::vector<int>{0});
  EXPECT_EQ(draft.Find("onmouseout"), -1);
}

// What the draft does reaches the memory only when applied, and then as the
// user left it: renamed, removed, merged.
TEST(MemoryDraftTest, EditsAndMergesReachTheMemoryWhenApplied) {
  HeadlessFiles files;
  HeadlessSystem system;
  files.Put(kMemory,
            "##ZoomOut = 缩放输出\r\n\r\n\r\n"
            "##onmouseout = 鼠标输出\r\n鼠标离开时\r\n\r\n"
            "##Index = 索引\r\n下标\r\n\r\n"
            "##Left = 左边\r\n\r\n\r\n");
  TranslationMemory memory(files, system);
  memory.Open(kMemory);
  MemoryDraft draft(memory.Entries());
  EXPECT_FALSE(draft.Modified());
  EXPECT_TRUE(draft.Set(0, " 缩小 ", ""));
  EXPECT_FALSE(draft.Set(3, "左边", ""));
  draft.Remove(1);
  const MergeCount count = draft.Merge({
      {"Index", "序号", "", false},          // two columns: the description stays
      {"Left", "左边", "", true},            // the same texts
      {"onmouseout", "鼠标移出", "", true},  // removed, back again
      {"Top", "", "", true},                 // nothing to remember
      {"Top", "顶端", "上边", true},
  });
  EXPECT_EQ(MergeSummary(count),
            "新增 2 条，替换 1 条，不变 1 条；1 行既无中文名称也无说明，未记入");
  EXPECT_EQ(memory.Entries().Count(), 4) << "nothing changes before it is applied";
  draft.Remove(draft.Find("Left"));
  draft.ApplyTo(memory);
  ASSERT_TRUE(memory.Save());
  EXPECT_EQ(files.Get(kMemory),
            "##ZoomOut = 缩小\r\n\r\n\r\n"
            "##onmouseout = 鼠标移出\r\n\r\n\r\n"
            "##Index = 序号\r\n下标\r\n\r\n"
            "##Top = 顶端\r\n上边\r\n\r\n");
  EXPECT_TRUE(files.Has(std::string(kMemory) + ".bak"));

  // An entry left with neither a name nor a description is taken out.
  MemoryDraft again(memory.Entries());
  again.Set(0, "", "");
  again.ApplyTo(memory);
  EXPECT_EQ(memory.Entries().Find("ZoomOut"), -1);
  EXPECT_EQ(memory.Entries().Count(), 3);
}

}  // namespace
}  // namespace ocx
