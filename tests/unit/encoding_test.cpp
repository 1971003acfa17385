// Which encoding a memory file or a package is read in. GBK is the format,
// and many short GBK names are valid UTF-8 as well: they must never be read
// as UTF-8, while what an editor saved as UTF-8 or UTF-16 must be.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "naming/glossary.h"
#include "files/text_files.h"
#include "naming/translation_memory.h"
#include "text/encoding.h"
#include "unit/package_test_support.h"

namespace ocx {
namespace {

using namespace testing_support;

// "中文 text" as iconv writes it in each encoding (the GBK form is what a
// narrow literal here compiles to).
const std::string kUtf8("\xE4\xB8\xAD\xE6\x96\x87 text");
const std::string kUtf16Le("\x2D\x4E\x87\x65 \0t\0e\0x\0t\0", 14);
const std::string kUtf16Be("\x4E\x2D\x65\x87\0 \0t\0e\0x\0t", 14);
const std::string kGbk("\xD6\xD0\xCE\xC4 text");

TEST(DetectEncodingTest, ByteOrderMarksThenPlainUnicodeThenGbk) {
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
      {"\xF0\x9F\x98\x80", TextEncoding::Utf8, 0},  // an emoji: GBK reads it as extension rows
  };
  for (const Case& c : cases) {
    DetectedEncoding detected = DetectEncoding(c.bytes);
    EXPECT_EQ(detected.encoding, c.encoding) << testing::PrintToString(c.bytes);
    EXPECT_EQ(detected.bomLength, c.bomLength) << testing::PrintToString(c.bytes);
  }
}

const char kMemory[] = "C:\\Program Files\\ocxwrap\\vextrin.log";
const char kPackage[] = "C:\\in\\x.opk";

// Every name of the shipped glossary with a character beyond ASCII, read
// from the source tree as it stands now.
std::vector<std::string> GlossaryChineseNames() {
  std::ifstream in(std::string(OCXWRAP_GLOSSARY_DIR) + "/glossary.txt", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::vector<std::string> names;
  std::istringstream lines(text.str());
  std::string line;
  while (std::getline(lines, line)) {
    if (line.compare(0, 2, "##") != 0) continue;
    std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    std::string name = line.substr(equals + 1);
    while (!name.empty() && (name.back() == '\r' || name.back() == ' ')) name.pop_back();
    while (!name.empty() && name.front() == ' ') name.erase(0, 1);
    bool wide = false;
    for (char c : name) wide |= static_cast<unsigned char>(c) >= 0x80;
    if (wide) names.push_back(name);
  }
  return names;
}

std::string MemoryText(const std::string& name) {
  return "##Visible = " + name + "\r\n\r\n\r\n";
}
// A package's item line with nothing else beyond ASCII (the header and the
// section markers the program writes are never valid UTF-8 themselves).
std::string PackageText(const std::string& name) {
  return "@@ CLSID = " + std::string(kGaugeClsid) + "\r\n\r\n##1 _DGauge.Visible = " + name +
         "\r\n\r\n\r\n";
}

class EncodingTest : public ::testing::Test {
 protected:
  HeadlessFiles files;
  HeadlessSystem system;

  // The name the memory suggests for Visible after reading these bytes.
  std::string MemoryName(const std::string& bytes) {
    files.Put(kMemory, bytes);
    TranslationMemory memory(files, system);
    memory.Open(kMemory);
    std::string name, description;
    memory.Suggest("Visible", &name, &description);
    return name;
  }
  std::string PackageRead(const std::string& bytes, TextEncoding* encoding) {
    files.Put(kPackage, bytes);
    std::string gbk;
    TextLoss loss;
    EXPECT_TRUE(ReadTextFile(files, system, kPackage, &gbk, &loss));
    *encoding = loss.encoding;
    return gbk;
  }
};

TEST_F(EncodingTest, EveryGlossaryNameInGbkReadsAsItself) {
  const std::vector<std::string> names = GlossaryChineseNames();
  ASSERT_GT(names.size(), 1000u);
  int validUtf8 = 0;
  for (const std::string& name : names) {
    validUtf8 += IsValidUtf8(name);
    EXPECT_EQ(MemoryName(MemoryText(name)), name) << FromGbk("UTF-8", name);
    TextEncoding encoding = TextEncoding::Utf8;
    EXPECT_EQ(PackageRead(PackageText(name), &encoding), PackageText(name))
        << FromGbk("UTF-8", name);
    EXPECT_EQ(encoding, TextEncoding::Gbk) << FromGbk("UTF-8", name);
  }
  // The glossary holds names whose GBK bytes are valid UTF-8 (状态, 值, 系统...).
  EXPECT_GT(validUtf8, 10);
}

TEST_F(EncodingTest, TheGlossaryReadsAGbkNameThatIsValidUtf8AsItself) {
  files.Put("C:\\ocxwrap\\glossary.txt", MemoryText("状态") + "##Value = 值\r\n\r\n\r\n");
  Glossary glossary(files, system);
  glossary.Open("C:\\ocxwrap\\glossary.txt");
  std::string name, description;
  ASSERT_TRUE(glossary.Suggest("Visible", &name, &description));
  EXPECT_EQ(name, "状态");
  ASSERT_TRUE(glossary.Suggest("Value", &name, &description));
  EXPECT_EQ(name, "值");
}

TEST_F(EncodingTest, EveryGlossaryNameSavedAsUtf8WithoutAMarkReadsAsUtf8) {
  for (const std::string& name : GlossaryChineseNames()) {
    EXPECT_EQ(MemoryName(FromGbk("UTF-8", MemoryText(name))), name) << FromGbk("UTF-8", name);
    TextEncoding encoding = TextEncoding::Gbk;
    EXPECT_EQ(PackageRead(FromGbk("UTF-8", PackageText(name)), &encoding), PackageText(name))
        << FromGbk("UTF-8", name);
    EXPECT_EQ(encoding, TextEncoding::Utf8) << FromGbk("UTF-8", name);
  }
}

// The example package and a memory file, as iconv writes them in each form.
TEST_F(EncodingTest, FilesIconvWritesInEveryFormReadAsTheirGbkText) {
  const std::string package = ReadTestData("dgauge.opk");
  const std::string memory = ReadTestData("encodings/memory.gbk.log");
  ASSERT_TRUE(IsValidUtf8(memory));  // the trap: GBK bytes that are valid UTF-8
  struct Case {
    const char* what;
    std::string bytes;
    std::string gbk;
    TextEncoding encoding;
  };
  const Case cases[] = {
      {"package GBK", package, package, TextEncoding::Gbk},
      {"package UTF-8", FromGbk("UTF-8", package), package, TextEncoding::Utf8},
      {"package UTF-8 mark", "\xEF\xBB\xBF" + FromGbk("UTF-8", package), package,
       TextEncoding::Utf8},
      {"package UTF-16LE", FromGbk("UTF-16LE", package), package, TextEncoding::Utf16Le},
      {"package UTF-16BE", FromGbk("UTF-16BE", package), package, TextEncoding::Utf16Be},
      {"package UTF-16LE mark", "\xFF\xFE" + FromGbk("UTF-16LE", package), package,
       TextEncoding::Utf16Le},
      {"package UTF-16BE mark", "\xFE\xFF" + FromGbk("UTF-16BE", package), package,
       TextEncoding::Utf16Be},
      {"memory GBK", memory, memory, TextEncoding::Gbk},
      {"memory UTF-8", ReadTestData("encodings/memory.utf8.log"), memory, TextEncoding::Utf8},
      {"memory UTF-8 mark", ReadTestData("encodings/memory.utf8-bom.log"), memory,
       TextEncoding::Utf8},
      {"memory UTF-16LE", ReadTestData("encodings/memory.utf16le.log"), memory,
       TextEncoding::Utf16Le},
      {"memory UTF-16BE", ReadTestData("encodings/memory.utf16be.log"), memory,
       TextEncoding::Utf16Be},
      {"memory UTF-16LE mark", ReadTestData("encodings/memory.utf16le-bom.log"), memory,
       TextEncoding::Utf16Le},
      {"memory UTF-16BE mark", ReadTestData("encodings/memory.utf16be-bom.log"), memory,
       TextEncoding::Utf16Be},
  };
  for (const Case& c : cases) {
    ASSERT_FALSE(c.bytes.empty()) << c.what;
    TextLoss loss;
    EXPECT_EQ(TextAsGbk(system, c.bytes, &loss), c.gbk) << c.what;
    EXPECT_EQ(loss.encoding, c.encoding) << c.what;
    EXPECT_EQ(loss.replaced, 0u) << c.what;
  }
}

// The memory of a user who named six properties: read, and written back,
// exactly as it was.
TEST_F(EncodingTest, AGbkMemoryThatIsValidUtf8KeepsItsNamesThroughASave) {
  const std::string gbk = ReadTestData("encodings/memory.gbk.log");
  files.Put(kMemory, gbk);
  TranslationMemory memory(files, system);
  memory.Open(kMemory);
  std::string name, description;
  ASSERT_TRUE(memory.Suggest("Visible", &name, &description));
  EXPECT_EQ(name, "状态");
  EXPECT_EQ(description, "系统状态值");
  ASSERT_TRUE(memory.Suggest("Stop", &name, &description));
  EXPECT_EQ(name, "停止");
  ASSERT_TRUE(memory.Save());
  EXPECT_EQ(files.Get(kMemory), gbk);
}

// Readings the bytes alone suggest: UTF-8 where it reads as better text
// than GBK, whether or not GBK holds every character of it.
TEST_F(EncodingTest, AReadingWithoutAMarkIsTheMorePlausibleText) {
  const std::string manyChinese = FromGbk("UTF-8", "组件上显示的文本，以及它的说明。");
  struct Case {
    const char* what;
    std::string bytes;
    TextEncoding encoding;  // the reading taken
    std::size_t replaced;
  };
  const Case cases[] = {
      {"ASCII", "##Caption = Title\r\n", TextEncoding::Gbk, 0},
      {"empty", "", TextEncoding::Gbk, 0},
      {"GBK read as UTF-8 is Hebrew and combining marks", "\xD7\xB4\xCC\xAC", TextEncoding::Gbk, 0},
      {"GBK read as UTF-8 is Latin-1 (忙碌)", "\xC3\xA6\xC2\xB5", TextEncoding::Gbk, 0},
      {"UTF-8 of 中文", "\xE4\xB8\xAD\xE6\x96\x87 text", TextEncoding::Utf8, 0},
      {"UTF-8 with an accented letter among much Chinese", manyChinese + "caf\xC3\xA9",
       TextEncoding::Utf8, 0},
      {"UTF-8 with a Greek letter beside one Chinese word", "\xE4\xB8\xAD\xCE\xB1",
       TextEncoding::Utf8, 0},
      {"UTF-8 beyond GBK (U+9FCF)", "##a = \xE9\xBF\x8F\r\n", TextEncoding::Utf8, 1},
      {"UTF-8 of a dash alone",
       "a\xE2\x80\x94"
       "b",
       TextEncoding::Utf8, 0},
      {"UTF-8 of 标题 and a degree sign", "##Angle = \xE6\xA0\x87\xE9\xA2\x98\xC2\xB0",
       TextEncoding::Utf8, 0},
      {"UTF-8 of 版权 and a copyright sign", "##Copyright = \xE7\x89\x88\xE6\x9D\x83 \xC2\xA9",
       TextEncoding::Utf8, 1},
      {"UTF-8 of 琥珀 alone", "##Amber = \xE7\x90\xA5\xE7\x8F\x80", TextEncoding::Utf8, 0},
      {"four-byte UTF-8", "\xF0\x9F\x98\x80", TextEncoding::Utf8, 1},
      {"UTF-8 cut short", "\xE4\xB8", TextEncoding::Gbk, 0},
      {"GBK with a NUL byte", std::string("##a = \xB1\xEA\0\r\n##b", 12), TextEncoding::Gbk, 1},
      {"UTF-16LE of Chinese alone: no pattern", "\xB6\x72\x01\x60", TextEncoding::Gbk, 0},
      // Not UTF-16: GBK then, its NUL bytes read as '?'.
      {"UTF-16LE with an unpaired surrogate", std::string("#\0#\0\x00\xD8", 6), TextEncoding::Gbk,
       3},
      {"UTF-16LE of odd length", std::string("#\0#\0a", 5), TextEncoding::Gbk, 2},
      {"UTF-16LE", std::string("#\0#\0a\0", 6), TextEncoding::Utf16Le, 0},
      {"UTF-16BE", std::string("\0#\0#\0a", 6), TextEncoding::Utf16Be, 0},
      {"UTF-16LE with a NUL", std::string("#\0#\0\0\0a\0", 8), TextEncoding::Utf16Le, 1},
  };
  for (const Case& c : cases) {
    TextLoss loss;
    loss.encoding = TextEncoding::Utf8;
    const std::string gbk = TextAsGbk(system, c.bytes, &loss);
    EXPECT_EQ(loss.encoding, c.encoding) << c.what;
    EXPECT_EQ(loss.replaced, c.replaced) << c.what;
    EXPECT_EQ(gbk.find('\0'), std::string::npos) << c.what;
    if (c.encoding == TextEncoding::Gbk && c.replaced == 0) {
      EXPECT_EQ(gbk, c.bytes) << c.what;  // kept as they are
    }
  }
}

TEST(DecodeAsGbkTest, AMarkedFileIsConvertedEvenWhereGbkLacksACharacter) {
  HeadlessSystem system;
  auto convert = [&system](TextEncoding from, const std::string& text, std::string* gbk) {
    return system.ConvertToGbk(from, text, gbk);
  };
  DecodedText marked = DecodeAsGbk(
      "\xEF\xBB\xBF"
      "a\xF0\x9F\x98\x80z",
      convert);
  EXPECT_EQ(marked.encoding, TextEncoding::Utf8);
  EXPECT_EQ(marked.gbk, "a?z");
  EXPECT_EQ(marked.replaced, 1u);
  DecodedText plain = DecodeAsGbk("\xE4\xB8\xAD\xE6\x96\x87", convert);
  EXPECT_EQ(plain.gbk, "中文");
  EXPECT_EQ(plain.replaced, 0u);
}

}  // namespace
}  // namespace ocx
