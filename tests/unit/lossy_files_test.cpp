// Files as editors save them, with characters GBK lacks and NUL bytes: read
// whole, what was replaced counted and said, the file as it was kept once
// before anything writes over it, and everything written back in GBK alone.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "cli/commands.h"
#include "fakes/headless_output.h"
#include "naming/glossary.h"
#include "package/installer.h"
#include "package/package_file.h"
#include "naming/translation_memory.h"
#include "unit/package_test_support.h"

namespace ocx {
namespace {

using namespace testing_support;

const char kMemory[] = "C:\\Program Files\\ocxwrap\\vextrin.log";
const char kKept[] = "C:\\Program Files\\ocxwrap\\vextrin.non-gbk.log";
const char kPackage[] = "C:\\work\\gauge.opk";

// The fixtures' symbols that GBK lacks: ©, ™, µ, ½ and an emoji (° it has).
constexpr std::size_t kSymbolsLost = 5;
const char kSymbolsLine[] = "Copyright ? 2024 Acme?, 25 °C, 5 ?s, ? scale ?";

TEST(LossyFiles, EveryFormAnEditorSavesReadsAsItsText) {
  HeadlessSystem system;
  const std::string package = ReadTestData("dgauge.opk");
  const std::string symbols = std::string(package).replace(
      package.find("第二行说明。"), std::string("第二行说明。").size(), kSymbolsLine);
  struct Case {
    const char* file;
    TextEncoding encoding;
    std::size_t replaced;
    std::string gbk;  // the whole text, or empty: `part` is in it
    std::string part;
  };
  const Case cases[] = {
      {"symbols.utf8.opk", TextEncoding::Utf8, kSymbolsLost, symbols, ""},
      {"symbols.utf8-bom.opk", TextEncoding::Utf8, kSymbolsLost, symbols, ""},
      {"symbols.utf16le.opk", TextEncoding::Utf16Le, kSymbolsLost, symbols, ""},
      {"symbols.utf16le-bom.opk", TextEncoding::Utf16Le, kSymbolsLost, symbols, ""},
      {"symbols.utf16be.opk", TextEncoding::Utf16Be, kSymbolsLost, symbols, ""},
      {"symbols.utf16be-bom.opk", TextEncoding::Utf16Be, kSymbolsLost, symbols, ""},
      {"one-line.utf8.log", TextEncoding::Utf8, 0, "##Caption = 标题", ""},
      {"rare.utf8.log", TextEncoding::Utf8, 0, "", "##Olive = 橄榄\r\n"},
      {"degree.utf8.log", TextEncoding::Utf8, 0, "", "单位 °\r\n"},
      {"trademark.utf8.log", TextEncoding::Utf8, 1, "", "##Brand = 商标?\r\n"},
      {"trademark.utf16le.log", TextEncoding::Utf16Le, 1, "", "##Brand = 商标?\r\n"},
      {"nul.gbk.log", TextEncoding::Gbk, 1, "", "\r\n?\r\n##Index = 索引"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string bytes = ReadTestData(std::string("encodings/") + c.file);
    ASSERT_FALSE(bytes.empty());
    TextLoss loss;
    const std::string gbk = TextAsGbk(system, bytes, &loss);
    EXPECT_EQ(loss.encoding, c.encoding);
    EXPECT_EQ(loss.replaced, c.replaced);
    if (!c.gbk.empty()) EXPECT_EQ(gbk, c.gbk);
    if (!c.part.empty()) EXPECT_NE(gbk.find(c.part), std::string::npos) << gbk;
  }
}

// The tree's own GBK files read as themselves, nothing replaced; a
// glossary an editor saved with a symbol GBK lacks says so.
TEST(LossyFiles, TheShippedFilesReadAsGbkAndAGlossaryThatLostCharactersSaysSo) {
  HeadlessSystem system;
  for (const std::string& path :
       {std::string(OCXWRAP_GLOSSARY_DIR) + "/glossary.txt",
        std::string(OCXWRAP_GLOSSARY_DIR) + "/glossary-words.txt", TestDataPath("dgauge.opk"),
        TestDataPath("encodings/memory.gbk.log")}) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    ASSERT_FALSE(bytes.str().empty()) << path;
    TextLoss loss;
    EXPECT_EQ(TextAsGbk(system, bytes.str(), &loss), bytes.str()) << path;
    EXPECT_EQ(loss.encoding, TextEncoding::Gbk) << path;
    EXPECT_EQ(loss.replaced, 0u) << path;
  }
  HeadlessFiles files;
  files.Put("C:\\ocxwrap\\glossary.txt", ReadTestData("encodings/trademark.utf8.log"));
  Glossary glossary(files, system);
  ASSERT_TRUE(glossary.Open("C:\\ocxwrap\\glossary.txt"));
  const std::vector<std::string> notices = glossary.LossNotices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find("C:\\ocxwrap\\glossary.txt"), std::string::npos);
  EXPECT_EQ(files.files.size(), 1u);  // never written, nothing kept
}

class LossyMemory : public ::testing::Test {
 protected:
  HeadlessFiles files;
  HeadlessSystem system;

  std::string Name(const TranslationMemory& memory, const char* key) {
    std::string name, description;
    memory.Suggest(key, &name, &description);
    return name;
  }
};

// A memory Notepad saved as UTF-8 with one symbol GBK lacks: its names are
// suggested, the loss is said once with the file, the count and the copy,
// and the whole file is written back in GBK.
TEST_F(LossyMemory, IsReadWholeSaidOnceKeptOnceAndWrittenInGbkAlone) {
  const std::string utf8 = ReadTestData("encodings/trademark.utf8.log");
  files.Put(kMemory, utf8);
  TranslationMemory memory(files, system);
  memory.Open(kMemory);
  EXPECT_EQ(Name(memory, "Caption"), "标题");
  EXPECT_EQ(Name(memory, "Brand"), "商标?");
  std::vector<std::string> notices = memory.TakeNotices();
  ASSERT_EQ(notices.size(), 1u);
  for (const std::string& part : {std::string(kMemory), std::string(" 1 "), std::string(kKept)})
    EXPECT_NE(notices[0].find(part), std::string::npos) << notices[0];
  EXPECT_EQ(files.Get(kKept), utf8);

  memory.Remember("Index", "索引", "");
  ASSERT_TRUE(memory.Save());
  EXPECT_TRUE(memory.TakeNotices().empty());  // said once, also when the save reads the file
  EXPECT_EQ(files.Get(kMemory),
            "##Brand = 商标?\r\n\r\n\r\n##Caption = 标题\r\n\r\n\r\n##Index = 索引\r\n\r\n\r\n");

  // Later runs rotate the .bak; the copy stays. A second loss of other
  // bytes is kept beside it, never over it.
  for (int run = 0; run < 2; ++run) {
    TranslationMemory later(files, system);
    later.Open(kMemory);
    EXPECT_TRUE(later.TakeNotices().empty());
    ASSERT_TRUE(later.Save());
  }
  EXPECT_EQ(files.Get(kKept), utf8);
  const std::string other = ReadTestData("encodings/trademark.utf16le.log");
  files.Put(kMemory, other);
  TranslationMemory again(files, system);
  again.Open(kMemory);
  EXPECT_EQ(files.Get(kKept), utf8);
  EXPECT_EQ(files.Get("C:\\Program Files\\ocxwrap\\vextrin.non-gbk-2.log"), other);
}

// Entries after a NUL byte are read, and written back at the first save.
TEST_F(LossyMemory, ANulByteIsReadPastAndNoEntryIsLost) {
  files.Put(kMemory, ReadTestData("encodings/nul.gbk.log"));
  for (int run = 0; run < 2; ++run) {
    TranslationMemory memory(files, system);
    memory.Open(kMemory);
    EXPECT_EQ(memory.Entries().Count(), 2);
    EXPECT_EQ(Name(memory, "Index"), "索引");
    ASSERT_TRUE(memory.Save());
  }
  EXPECT_EQ(files.Get(kMemory), "##Caption = 标题\r\n?\r\n\r\n##Index = 索引\r\n\r\n\r\n");
}

// Short UTF-8 memories that the old rule read as GBK: one line without a
// line end, second-level characters, a degree sign beside few characters.
TEST_F(LossyMemory, ShortUtf8MemoriesSuggestTheirNames) {
  const struct {
    const char* file;
    const char* key;
    const char* name;
  } cases[] = {
      {"one-line.utf8.log", "Caption", "标题"},
      {"rare.utf8.log", "Amber", "琥珀"},
      {"rare.utf8.log", "Olive", "橄榄"},
      {"degree.utf8.log", "Angle", "角度"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    files.Put(kMemory, ReadTestData(std::string("encodings/") + c.file));
    TranslationMemory memory(files, system);
    memory.Open(kMemory);
    EXPECT_EQ(Name(memory, c.key), c.name);
    EXPECT_TRUE(memory.TakeNotices().empty());
  }
}

class LossyPackage : public ::testing::Test {
 protected:
  HeadlessPlatform p;
  GaugeControl gauge{p};
  PackagePorts ports{p.files, p.registry, p.modules, p.controls, p.system};
  HeadlessOutput output;

  int Run(const std::vector<std::string>& arguments) {
    output = HeadlessOutput();
    return cli::RunCommandLine(arguments, p.platform, output);
  }
};

TEST_F(LossyPackage, AUtf8PackageWithSymbolsLoadsItsItemsAndSaysWhatItLost) {
  p.files.Put(kPackage, ReadTestData("encodings/symbols.utf8.opk"));
  PackageReadResult read = LoadPackageFile(ports, kPackage);
  ASSERT_TRUE(read.outcome.ok()) << read.outcome.message;
  EXPECT_EQ(read.loss.encoding, TextEncoding::Utf8);
  EXPECT_EQ(read.loss.replaced, kSymbolsLost);
  const TranslationKind& properties = read.document.table[MemberKind::Property];
  EXPECT_EQ(properties.Row(RowOf(read.document.table, MemberKind::Property, "_DGauge.Style")).name,
            "外观");
  EXPECT_EQ(read.document.component.description,
            std::string("显示一个数值的仪表盘。\r\n") + kSymbolsLine);

  // check finds nothing missing, and says what the reading lost.
  EXPECT_EQ(Run({"check", kPackage}), cli::kExitDone) << output.err;
  EXPECT_NE(output.err.find(kPackage), std::string::npos);
  EXPECT_NE(output.err.find(" 5 "), std::string::npos) << output.err;
}

// Its markers in an encoding no evidence reveals (UTF-8 with one byte
// broken): not one section is found, and that is a failure, never an empty
// success that update would write back with every name gone.
TEST_F(LossyPackage, APackageWhoseSectionsAreNotFoundIsAFailedRead) {
  std::string bytes = ReadTestData("encodings/symbols.utf8.opk");
  bytes += "\xFF";
  p.files.Put(kPackage, bytes);
  PackageReadResult read = LoadPackageFile(ports, kPackage);
  EXPECT_FALSE(read.outcome.ok());
  EXPECT_NE(read.outcome.message.find("@@ 属性"), std::string::npos) << read.outcome.message;
  EXPECT_EQ(Run({"update", kPackage}), cli::kExitFailed);
  EXPECT_EQ(p.files.Get(kPackage), bytes);
  EXPECT_FALSE(p.files.Has(std::string(kPackage) + ".bak"));
  EXPECT_EQ(Run({"learn", kPackage, "--memory", "C:\\m.log"}), cli::kExitFailed);
  EXPECT_FALSE(p.files.Has("C:\\m.log"));
}

TEST_F(LossyPackage, UpdateInPlaceKeepsTheFileAsItWasAndWritesGbk) {
  const std::string utf8 = ReadTestData("encodings/symbols.utf8.opk");
  p.files.Put(kPackage, utf8);
  EXPECT_EQ(Run({"update", kPackage, "--memory", "C:\\m.log"}), cli::kExitDone) << output.err;
  const std::string backup = std::string(kPackage) + ".bak";
  const std::string kept = "C:\\work\\gauge.non-gbk.txt";
  EXPECT_EQ(p.files.Get(backup), utf8);
  EXPECT_EQ(p.files.Get(kept), utf8);
  EXPECT_NE(output.out.find("原文件保留为 " + backup), std::string::npos) << output.out;
  EXPECT_NE(output.err.find(kept), std::string::npos) << output.err;
  const std::string written = p.files.Get(kPackage);
  EXPECT_FALSE(IsValidUtf8(written));  // GBK, all of it
  EXPECT_NE(written.find("##1 _DGauge.Style = 外观\r\n仪表盘的外观风格。"), std::string::npos);
  EXPECT_NE(written.find(kSymbolsLine), std::string::npos);

  // Again: the .bak is the GBK file now, the copy of the original stays.
  EXPECT_EQ(Run({"update", kPackage, "--memory", "C:\\m.log"}), cli::kExitDone) << output.err;
  EXPECT_EQ(p.files.Get(backup), written);
  EXPECT_EQ(p.files.Get(kept), utf8);
  EXPECT_EQ(output.err, "");
}

// A package whose every item is foreign to the control: update writes
// nothing rather than drop every name.
TEST_F(LossyPackage, UpdateNeverDropsEveryItemOfTheFile) {
  std::string text = ReadTestData("dgauge.opk");
  for (const char* from : {"_DGauge.", "_DGaugeEvents.", "GaugeStyle."})
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 4))
      text.replace(at, 1, "X");
  p.files.Put(kPackage, text);
  EXPECT_EQ(Run({"update", kPackage, "--memory", "C:\\m.log"}), cli::kExitFailed);
  EXPECT_NE(output.err.find("没有一项"), std::string::npos) << output.err;
  EXPECT_EQ(p.files.Get(kPackage), text);
}

TEST_F(LossyPackage, InstallingAUtf8PackageInstallsGbkAndSaysWhatWasLost) {
  const char kHost[] = "C:\\Tolvan\\lib\\";
  p.files.MakeFolder(kHost);
  p.files.Put(kPackage, ReadTestData("encodings/symbols.utf16le-bom.opk"));
  EXPECT_EQ(Run({"install", kPackage, "--host-dir", kHost}), cli::kExitDone) << output.err;
  const std::string installed = p.files.Get(std::string(kHost) + "gauge.opk");
  EXPECT_EQ(installed.find('\0'), std::string::npos);
  EXPECT_NE(installed.find("@@ 属性"), std::string::npos);
  EXPECT_NE(installed.find(kSymbolsLine), std::string::npos);
  EXPECT_NE(output.out.find(" 5 "), std::string::npos) << output.out;
}

}  // namespace
}  // namespace ocx
