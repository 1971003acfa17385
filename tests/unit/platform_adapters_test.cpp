// The portable path and encoding helpers, and what the in-memory adapters
// let other tests simulate: read-only targets, folders without room for a
// temporary file, failing writes, hung hosts, search folders.
#include <gtest/gtest.h>

#include "platform/headless/headless_ports.h"
#include "platform/path.h"
#include "text/encoding.h"

namespace ocx {
namespace {

// "中文 text" as iconv writes it in each encoding (the GBK form is what a
// narrow literal here compiles to).
const std::string kUtf8("\xE4\xB8\xAD\xE6\x96\x87 text");
const std::string kUtf16Le("\x2D\x4E\x87\x65 \0t\0e\0x\0t\0", 14);
const std::string kUtf16Be("\x4E\x2D\x65\x87\0 \0t\0e\0x\0t", 14);
const std::string kGbk("\xD6\xD0\xCE\xC4 text");

TEST(DetectEncodingTest, ByteOrderMarksThenUtf8ThenGbk) {
  struct Case {
    std::string bytes;
    TextEncoding encoding;
    std::size_t bomLength;
  };
  const Case cases[] = {
      {std::string("\xFF\xFE") + kUtf16Le, TextEncoding::Utf16Le, 2},
      {std::string("\xFE\xFF") + kUtf16Be, TextEncoding::Utf16Be, 2},
      {"\xEF\xBB\xBF" + kUtf8, TextEncoding::Utf8, 3},
      {"\xEF\xBB\xBF", TextEncoding::Utf8, 3},  // a mark and nothing else
      {kUtf8, TextEncoding::Utf8, 0},
      {kGbk, TextEncoding::Gbk, 0},
      {"\xB0\xFC\xD7\xB0", TextEncoding::Gbk, 0},  // 包装: never valid UTF-8
      {"plain ASCII", TextEncoding::Gbk, 0},       // the same bytes either way
      {"", TextEncoding::Gbk, 0},
      {"\xE4\xB8", TextEncoding::Gbk, 0},           // UTF-8 cut short
      {"\xC0\xAF", TextEncoding::Gbk, 0},           // overlong '/'
      {"\xED\xA0\x80", TextEncoding::Gbk, 0},       // a surrogate
      {"\xF4\x90\x80\x80", TextEncoding::Gbk, 0},   // past U+10FFFF
      {"\xF0\x9F\x98\x80", TextEncoding::Utf8, 0},  // four bytes
  };
  for (const Case& c : cases) {
    DetectedEncoding detected = DetectEncoding(c.bytes);
    EXPECT_EQ(detected.encoding, c.encoding) << testing::PrintToString(c.bytes);
    EXPECT_EQ(detected.bomLength, c.bomLength) << testing::PrintToString(c.bytes);
  }
}

TEST(IsAbsoluteWindowsPathTest, DriveAndBackslashOrServerAndShare) {
  struct Case {
    std::string path;
    bool absolute;
  };
  const Case cases[] = {
      {"C:\\Tolvan", true},
      {"d:\\", true},
      {"C:/Tolvan", true},
      {"\\\\server\\share", true},
      {"\\\\server\\share\\dir\\file.opk", true},
      {"\\\\服务器\\共享", true},
      {"C:", false},
      {"C:Tolvan", false},
      {"\\Tolvan", false},
      {"\\\\server", false},
      {"\\\\server\\", false},
      {"\\\\\\share", false},
      {"Tolvan\\bin", false},
      {"1:\\x", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsAbsoluteWindowsPath(c.path), c.absolute) << c.path;
}

TEST(HeadlessSystemTest, ConvertsUnicodeToGbkAndTellsWhatWasLost) {
  HeadlessSystem system;
  std::string gbk;
  EXPECT_TRUE(system.ConvertToGbk(TextEncoding::Utf8, kUtf8, &gbk));
  EXPECT_EQ(gbk, kGbk);
  EXPECT_TRUE(system.ConvertToGbk(TextEncoding::Utf16Le, kUtf16Le, &gbk));
  EXPECT_EQ(gbk, kGbk);
  EXPECT_TRUE(system.ConvertToGbk(TextEncoding::Utf16Be, kUtf16Be, &gbk));
  EXPECT_EQ(gbk, kGbk);
  EXPECT_TRUE(system.ConvertToGbk(TextEncoding::Gbk, kGbk, &gbk));
  EXPECT_EQ(gbk, kGbk);

  // A character GBK lacks, and malformed input: converted around, reported.
  EXPECT_FALSE(system.ConvertToGbk(TextEncoding::Utf8, "a\xF0\x9F\x98\x80z", &gbk));
  EXPECT_EQ(gbk, "a?z");
  EXPECT_FALSE(system.ConvertToGbk(TextEncoding::Utf8, "a\xFFz", &gbk));
  EXPECT_EQ(gbk.front(), 'a');
  EXPECT_EQ(gbk.back(), 'z');
  EXPECT_FALSE(system.ConvertToGbk(TextEncoding::Utf16Le, std::string("a\0b", 3), &gbk));
}

class HeadlessFilesTest : public testing::Test {
 protected:
  HeadlessFiles files;
  const std::string target = "C:\\Tolvan\\lib\\gauge.opk";
  void SetUp() override { files.Put(target, "old"); }
};

TEST_F(HeadlessFilesTest, ReadOnlyTargetIsNeverReplaced) {
  files.MakeReadOnly(target);
  EXPECT_TRUE(files.IsReadOnly(target));
  EXPECT_FALSE(files.ReplaceWith(target, "new"));
  EXPECT_FALSE(files.Copy("C:\\nowhere.opk", target));
  EXPECT_EQ(files.Get(target), "old");
  EXPECT_TRUE(files.IsReadOnly(target));
  EXPECT_FALSE(files.IsReadOnly("C:\\Tolvan\\lib\\missing.opk"));
}

TEST_F(HeadlessFilesTest, WithoutRoomForATemporaryFileTheTargetIsRewrittenInPlace) {
  files.MakeUnwritable("C:\\Tolvan\\lib");
  EXPECT_FALSE(files.CanWriteIn("C:\\Tolvan\\lib\\"));
  EXPECT_TRUE(files.CanWriteIn("C:\\Tolvan"));

  EXPECT_TRUE(files.ReplaceWith(target, "new"));
  EXPECT_EQ(files.lastReplace, HeadlessFiles::LastReplace::InPlace);
  EXPECT_EQ(files.Get(target), "new");

  // The rewrite fails: the old bytes are put back.
  files.failWriteAfter = 1;
  EXPECT_FALSE(files.ReplaceWith(target, "newer"));
  EXPECT_EQ(files.lastReplace, HeadlessFiles::LastReplace::Restored);
  EXPECT_EQ(files.Get(target), "new");

  // Nothing to rewrite, and no new file can be made there.
  files.failWriteAfter = -1;
  EXPECT_FALSE(files.ReplaceWith("C:\\Tolvan\\lib\\other.opk", "x"));
  EXPECT_FALSE(files.Exists("C:\\Tolvan\\lib\\other.opk"));
  EXPECT_FALSE(files.MakeFolder("C:\\Tolvan\\lib\\sub"));
  EXPECT_TRUE(files.MakeFolder("C:\\Tolvan\\other"));
  EXPECT_TRUE(files.FolderExists("C:\\Tolvan\\other\\"));
  EXPECT_TRUE(files.FolderExists("C:\\Tolvan"));  // holds a file
  EXPECT_FALSE(files.FolderExists("C:\\Tolvan\\lib\\sub"));
  EXPECT_FALSE(files.FolderExists("C:\\Tolvan\\lib\\target.opk"));
}

TEST_F(HeadlessFilesTest, ATemporaryFileThatCannotBeWrittenLeavesTheTarget) {
  files.failWriteAfter = 2;
  EXPECT_FALSE(files.ReplaceWith(target, "new"));
  EXPECT_EQ(files.Get(target), "old");
  files.failWriteAfter = -1;
  EXPECT_TRUE(files.ReplaceWith(target, "new"));
  EXPECT_EQ(files.lastReplace, HeadlessFiles::LastReplace::Temporary);
}

TEST_F(HeadlessFilesTest, SearchFileLooksInTheFoldersInOrderForBareNames) {
  files.searchFolders = {"C:\\prog", "C:\\Windows\\system32\\", "D:\\path"};
  files.Put("D:\\path\\tolvan.hlp", "x");
  files.Put("C:\\Windows\\system32\\tolvan.hlp", "x");
  std::string found;
  ASSERT_TRUE(files.SearchFile("TOLVAN.hlp", &found));
  EXPECT_EQ(found, "C:\\Windows\\system32\\TOLVAN.hlp");
  files.Put("C:\\prog\\tolvan.hlp", "x");
  ASSERT_TRUE(files.SearchFile("tolvan.hlp", &found));
  EXPECT_EQ(found, "C:\\prog\\tolvan.hlp");

  // A name with a folder is looked for there only.
  EXPECT_FALSE(files.SearchFile("E:\\tolvan.hlp", &found));
  EXPECT_TRUE(files.SearchFile("D:\\path\\tolvan.hlp", &found));
  EXPECT_EQ(found, "D:\\path\\tolvan.hlp");
  EXPECT_FALSE(files.SearchFile("missing.hlp", &found));
}

TEST_F(HeadlessFilesTest, SameFileFollowsOtherSpellings) {
  files.links[HeadlessFiles::Fold("\\\\server\\c\\Tolvan\\lib\\gauge.opk")] =
      HeadlessFiles::Fold(target);
  EXPECT_TRUE(files.SameFile(target, "c:\\tolvan\\LIB\\gauge.opk"));
  EXPECT_TRUE(files.SameFile("\\\\server\\c\\Tolvan\\lib\\gauge.opk", target));
  EXPECT_FALSE(files.SameFile(target, "C:\\Tolvan\\lib\\other.opk"));
  EXPECT_FALSE(files.SameFile("C:\\missing", "C:\\missing"));
}

TEST(HeadlessHostWindowTest, AHostThatDoesNotCloseIsReported) {
  HeadlessHostWindow host;
  host.running = true;
  host.closes = false;
  ASSERT_TRUE(host.Find("TolvanNewFrame"));
  EXPECT_FALSE(host.FlashAndClose());
  EXPECT_TRUE(host.running);
  host.closes = true;
  EXPECT_TRUE(host.FlashAndClose());
  EXPECT_FALSE(host.Find("TolvanNewFrame"));
}

TEST(HeadlessRegistryTest, DefaultValueEndsAtItsFirstNul) {
  HeadlessRegistry registry;
  registry.SetDefault(RegistryRoot::ClassesRoot, "CLSID\\{x}\\InprocServer32",
                      std::string("C:\\gauge.ocx\0\0", 14));
  UniqueRegistryKey key = OpenKeyHeld(registry, RegistryRoot::ClassesRoot, 0, "CLSID\\{x}");
  std::string value;
  ASSERT_TRUE(registry.QueryDefaultValue(key.get(), "InprocServer32", &value));
  EXPECT_EQ(value, "C:\\gauge.ocx");
}

}  // namespace
}  // namespace ocx
