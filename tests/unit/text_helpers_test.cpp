/*
 * Checks the trimmed text that the marker-file helpers cut out and the byte offset at which they
 * stop. SplitAssignment and ReadBlockText each take a text and a start offset, and the tables
 * check both results. The offsets count GBK bytes, so a Chinese character in a literal counts as
 * two. FileExists is asked about a file put into a fake file system.
 */
#include <gtest/gtest.h>

#include "files/text_files.h"
#include "text/marker_lines.h"
#include "fakes/headless_ports.h"

namespace ocx {
namespace {

// Adds the NUL that ends the text for the helpers, so size() of the result is one more than the
// text proper.
std::string Terminated(std::string text) {
  text.push_back('\0');
  return text;
}

TEST(SplitAssignmentTest, SplitsAtTheFirstEqualsAndTrims) {
  struct Case {
    std::string line;
    std::size_t from;
    std::string name;
    std::string value;
    std::size_t end;
  };
  // end is the offset of the line break, or of the NUL on the last line. In the first row 11 bytes
  // before the value, 4 for its two characters and 1 blank put the carriage return at 16.
  const Case cases[] = {
      {" Caption = 标题 \r\nnext", 0, "Caption", "标题", 16},
      {"no equals here\r\n", 0, "", "", 14},
      {"name =\r\n", 0, "name", "", 6},
      {"a = b = c\n", 0, "a", "b = c", 9},
      {"\tkey\t=\tvalue", 0, "key", "value", 12},  // ends at the end of the text
      {"x = 1\r\ny = 2", 7, "y", "2", 12},
      {"", 0, "", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Assignment a = SplitAssignment(Terminated(c.line), c.from);
    EXPECT_EQ(a.name, c.name);
    EXPECT_EQ(a.value, c.value);
    EXPECT_EQ(a.end, c.end);
  }
}

TEST(SplitAssignmentTest, KeepsDoubleByteCharactersAndStaysInBounds) {
  // 0xA1 0xA1 is the full-width space: a double-byte character, never trimmed.
  std::string text = Terminated("k = \xA1\xA1v\xA1\xA1 ");
  EXPECT_EQ(SplitAssignment(text, 0).value, "\xA1\xA1v\xA1\xA1");
  Assignment past = SplitAssignment(text, text.size() + 10);
  // A start beyond the string is pulled back to its size, never read from.
  EXPECT_EQ(past.end, text.size());
  // A NUL ends the text even when bytes follow.
  Assignment cut = SplitAssignment(std::string("a = b\0c = d", 11), 0);
  EXPECT_EQ(cut.value, "b");
  EXPECT_EQ(cut.end, 5u);
}

TEST(ReadBlockTextTest, ReadsUpToTheNextMarkerLine) {
  struct Case {
    const char* what;
    std::string text;
    std::size_t from;
    std::string block;
    std::size_t resume;
  };
  // resume is the offset just past the kept text: in the second row "two" fills 16 to 18, so 19,
  // before its trailing blanks. An empty block resumes at the next marker, or at the end of the
  // text.
  const Case cases[] = {
      {"marker right after", "##1 a = b\r\n##1 c = d\r\n", 9, "", 11},
      {"inner breaks kept, blank lines dropped", "@@ x:\r\n\r\n  one\r\ntwo  \r\n\r\n@@ y", 5,
       "one\r\ntwo", 19},
      {"runs to the end without a line end", "##1 k = v\r\n last line ", 9, "last line", 21},
      {"empty to the end", "##1 k = v\r\n \r\n", 9, "", 14},
      {"marker inside a line is text", "##1 k\r\nsee @@ and ## here\r\n@@ next", 5,
       "see @@ and ## here", 25},
      {"LF only", "intro\nbody\n##0 next", 5, "body", 10},
      {"control bytes trimmed, high bytes kept", "i\n\x01\x7F\xB0\xA1\x1F\n@@", 1, "\x7F\xB0\xA1",
       6},
      {"ends at a NUL", std::string("i\nkept\0##1 x\n", 13), 1, "kept", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BlockText b = ReadBlockText(Terminated(c.text), c.from);
    EXPECT_EQ(b.text, c.block);
    EXPECT_EQ(b.resume, c.resume);
  }
}

TEST(ReadBlockTextTest, ResumeNeverPassesTheEnd) {
  std::string text = Terminated("abc");
  // Runs past size() on purpose, so starts on and beyond the NUL are tried too.
  for (std::size_t from = 0; from < text.size() + 3; ++from)
    EXPECT_LE(ReadBlockText(text, from).resume, text.size());
  // Without the appended NUL the string's end is the end of the text.
  EXPECT_EQ(ReadBlockText("x\nyz", 1).text, "yz");
}

TEST(FileExistsTest, AsksTheFileSystem) {
  HeadlessFiles files;
  files.Put("C:\\a\\b.opk", "x");
  // The path differs from the stored one in letter case alone and must still match.
  EXPECT_TRUE(FileExists(files, "c:\\A\\B.OPK"));
  EXPECT_FALSE(FileExists(files, "C:\\a\\c.opk"));
}

}  // namespace
}  // namespace ocx
