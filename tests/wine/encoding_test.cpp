// Which encoding a memory file is read in, through the real files and code
// page 936: a GBK memory whose bytes are valid UTF-8 keeps its names, and
// what iconv wrote in each Unicode form reads as the same GBK text.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "files/text_files.h"
#include "naming/translation_memory.h"
#include "platform/win32/file_win.h"
#include "platform/win32/system_win.h"
#include "wine/package_support.h"

namespace ocx {
namespace {

using wine_support::ReadTestData;
using wine_support::ScratchFolder;
using wine_support::WriteFileBytes;

// The UTF-8 form of GBK text, through the system's own conversions.
std::string Utf8Of(const std::string& gbk) {
  std::wstring wide(gbk.size(), L'\0');
  wide.resize(MultiByteToWideChar(936, 0, gbk.data(), static_cast<int>(gbk.size()), &wide[0],
                                  static_cast<int>(wide.size())));
  std::string utf8(wide.size() * 3, '\0');
  utf8.resize(WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), &utf8[0],
                                  static_cast<int>(utf8.size()), nullptr, nullptr));
  return utf8;
}

class EncodingUnderWine : public ::testing::Test {
 protected:
  ScratchFolder folder{L"ocxwrap-encoding"};
  Win32Files files;
  Win32System system;
  std::string path = folder.Gbk() + "vextrin.log";

  // Name and description the memory read from these bytes gives `key`.
  std::pair<std::string, std::string> Suggested(const std::string& bytes, const char* key) {
    EXPECT_TRUE(WriteFileBytes(Widen(path), bytes));
    TranslationMemory memory(files, system);
    memory.Open(path);
    std::string name, description;
    memory.Suggest(key, &name, &description);
    return {name, description};
  }
};

TEST_F(EncodingUnderWine, EveryFormIconvWritesReadsAsTheGbkMemory) {
  const std::string gbk = ReadTestData("encodings/memory.gbk.log");
  ASSERT_FALSE(gbk.empty());
  for (const char* form :
       {"gbk", "utf8", "utf8-bom", "utf16le", "utf16be", "utf16le-bom", "utf16be-bom"}) {
    const std::string bytes = ReadTestData(std::string("encodings/memory.") + form + ".log");
    EXPECT_EQ(TextAsGbk(system, bytes), gbk) << form;
    EXPECT_EQ(Suggested(bytes, "Visible"),
              std::make_pair(std::string("状态"), std::string("系统状态值")))
        << form;
    EXPECT_EQ(Suggested(bytes, "Stop").first, "停止") << form;
  }
}

// The names whose GBK bytes are valid UTF-8, and what they are in UTF-8.
TEST_F(EncodingUnderWine, ShortGbkNamesThatAreValidUtf8StayGbk) {
  for (const char* name : {"状态", "值", "系统", "目录", "模式", "停止", "忙碌", "取状态"}) {
    const std::string memory = std::string("##Visible = ") + name + "\r\n\r\n\r\n";
    EXPECT_EQ(Suggested(memory, "Visible").first, name);
    EXPECT_EQ(Suggested(Utf8Of(memory), "Visible").first, name);
  }
}

// Notepad's UTF-8 with symbols code page 936 lacks, an emoji among them:
// each one '?', counted once; the memory keeps the file as it was and
// writes it back in GBK.
TEST_F(EncodingUnderWine, SymbolsGbkLacksAreCountedAndTheMemoryKeepsTheFile) {
  TextLoss loss;
  const std::string gbk = TextAsGbk(system, ReadTestData("encodings/symbols.utf8.opk"), &loss);
  EXPECT_EQ(loss.encoding, TextEncoding::Utf8);
  EXPECT_EQ(loss.replaced, 5u);
  EXPECT_NE(gbk.find("Copyright ? 2024 Acme?, 25 °C, 5 ?s, ? scale ?"), std::string::npos);

  const std::string utf8 = ReadTestData("encodings/trademark.utf8.log");
  EXPECT_EQ(Suggested(utf8, "Brand").first, "商标?");
  const std::string kept = folder.Gbk() + "vextrin.non-gbk.log";
  std::string bytes;
  ASSERT_TRUE(files.ReadAll(kept, &bytes));
  EXPECT_EQ(bytes, utf8);
  TranslationMemory memory(files, system);
  memory.Open(path);
  ASSERT_TRUE(memory.Save());
  ASSERT_TRUE(files.ReadAll(path, &bytes));
  EXPECT_EQ(bytes, "##Brand = 商标?\r\n\r\n\r\n##Caption = 标题\r\n\r\n\r\n");
}

}  // namespace
}  // namespace ocx
