// Package files on disk through their own interface (LoadPackageFile,
// SavePackageFile), with no window: the bytes written, the rows read back,
// the encodings editors save in and the message of every failure.
#include <gtest/gtest.h>

#include "package/package_file.h"
#include "unit/package_test_support.h"

namespace ocx {
namespace {

using namespace testing_support;

// Loads packages from in-memory files against a registered gauge control and compares outcomes,
// documents and saved bytes. The example dgauge.opk is the yardstick: saving what was loaded from
// it must give the same bytes, followed by the rows of the unsupported method. Tests reach the
// loader either through that example or through LoadBytes with text made by hand. Because the
// whole text is compared, a change in row order, spacing or encoding shows up here.
const char kSaved[] = "C:\\work\\gauge.opk";
const char kExample[] = "C:\\in\\dgauge.opk";
// The example file, with the unsupported method and its parameter after it.
const std::string kUnsupportedRows =
    "##0 _DGauge.Blob = \r\n\r\n\r\n"
    "##1 _DGauge.Blob.data = \r\n\r\n\r\n";

// The gauge has a method Blob that the example file does not mention. p comes first because the
// gauge and the ports are built from it.
class PackageFileTest : public ::testing::Test {
 protected:
  HeadlessPlatform p;
  GaugeControl gauge{p, /*withUnsupported=*/true};
  PackagePorts ports{p.files, p.registry, p.modules, p.controls, p.system};

  void SetUp() override { p.files.Put(kExample, ReadTestData("dgauge.opk")); }
  // Uses one path for every call, so each call replaces the bytes of the one before.
  PackageReadResult LoadBytes(const std::string& bytes) {
    p.files.Put("C:\\in\\hand.opk", bytes);
    return LoadPackageFile(ports, "C:\\in\\hand.opk");
  }
};

TEST_F(PackageFileTest, SavingWritesEveryRowAndLoadingRestoresThem) {
  PackageReadResult example = LoadPackageFile(ports, kExample);
  ASSERT_TRUE(example.outcome.ok()) << example.outcome.message;
  // The row is there although the file says nothing of Blob: rows come from the control's types,
  // and the file only fills them in.
  int blob = RowOf(example.document.table, MemberKind::Method, "_DGauge.Blob");
  ASSERT_GE(blob, 0);
  EXPECT_EQ(example.document.table[MemberKind::Method].Row(blob).state, kUnsupported);

  ASSERT_TRUE(SavePackageFile(p.files, kSaved, example.document, nullptr).ok());
  const std::string saved = p.files.Get(kSaved);
  EXPECT_EQ(saved, ReadTestData("dgauge.opk") + kUnsupportedRows);

  // A hand edit switching the unsupported method on changes nothing.
  std::string bytes = saved;
  // Swaps only the three characters of the marker, 0 for 1. The comparison at the end is with
  // saved, not with bytes, so the loaded row must have gone back to 0.
  bytes.replace(bytes.find("##0 _DGauge.Blob"), 3, "##1");
  p.files.Put(kSaved, bytes);
  PackageReadResult again = LoadPackageFile(ports, kSaved);
  ASSERT_TRUE(again.outcome.ok()) << again.outcome.message;
  const ComponentInfo& component = again.document.component;
  EXPECT_EQ(component.clsid, kGaugeClsid);
  EXPECT_EQ(component.name, "仪表盘");
  EXPECT_EQ(component.description, "显示一个数值的仪表盘。\r\n第二行说明。");
  // Every row as it was saved: writing it again gives the same bytes.
  EXPECT_EQ(WritePackageText(component, again.document.table), saved);
}

TEST_F(PackageFileTest, EveryReadFailureHasItsMessageAndGivesNoDocument) {
  const std::string head = "@@ TolvanOCX组件包装支持库\r\n";
  const std::string clsid = std::string("@@ CLSID = ") + kGaugeClsid + "\r\n";
  struct Case {
    const char* what;
    std::string bytes;
    std::string message;
  };
  // LANG may stand once and only before CLSID. In the third case the second LANG line has another
  // value, yet the message is about its position, not the language.
  const Case cases[] = {
      {"not a package file", "TolvanOCX\r\n" + clsid, "指定文件不是组件包装支持库文件!"},
      {"LANG after CLSID", head + clsid + "@@ LANG = 1\r\n", "语言指定标记位置错误!"},
      {"second LANG", head + "@@ LANG = 1\r\n@@ LANG = 2\r\n" + clsid, "语言指定标记位置错误!"},
      {"language refused", head + "@@ LANG = 4\r\n" + clsid,
       "指定OPK文件所使用的翻译语言为“未知语言”，而当前系统仅支持“中文(大陆)”语言。"},
      {"no CLSID line", head + "@@ 组件名 = 名\r\n", "指定包装文件无效!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PackageReadResult read = LoadBytes(c.bytes);
    EXPECT_TRUE(read.outcome.failed());
    EXPECT_EQ(read.outcome.message, c.message);
    // False for a fault in the file's own text; the unregistered control further down sets it,
    // since there the file was read but its control could not be loaded.
    EXPECT_FALSE(read.loadFailed);
    EXPECT_FALSE(read.document.Loaded());
  }

  // These bytes are no valid package either, so the message tells a failed read from a refused
  // content.
  p.files.Put("C:\\in\\locked.opk", "@@ x");
  p.files.MakeUnreadable("C:\\in\\locked.opk");
  PackageReadResult locked = LoadPackageFile(ports, "C:\\in\\locked.opk");
  EXPECT_EQ(locked.outcome.message, "读入组件包装支持库文件失败!");
  EXPECT_FALSE(locked.document.Loaded());

  // A control nobody registered: the loader's own message.
  PackageReadResult unknown = LoadBytes(
      "@@ TolvanOCX组件包装支持库\r\n@@ CLSID = {00000000-1111-2222-3333-444444444444}\r\n");
  EXPECT_TRUE(unknown.outcome.failed());
  EXPECT_TRUE(unknown.loadFailed);
  // Only that it differs from the invalid-file message is held here; the wording belongs to the
  // loader.
  EXPECT_NE(unknown.outcome.message, "指定包装文件无效!");
  EXPECT_FALSE(unknown.document.Loaded());
}

// Packages saved by today's editors load with their Chinese intact, in each form.
TEST_F(PackageFileTest, PackagesSavedAsUtf8OrUtf16AreReadAsWhatTheyAre) {
  const std::string gbk = ReadTestData("dgauge.opk");
  // The first form has no byte order mark and must be recognised by its content; the other three
  // begin with one.
  for (const std::string& bytes :
       {FromGbk("UTF-8", gbk), "\xEF\xBB\xBF" + FromGbk("UTF-8", gbk),
        "\xFF\xFE" + FromGbk("UTF-16LE", gbk), "\xFE\xFF" + FromGbk("UTF-16BE", gbk)}) {
    PackageReadResult read = LoadBytes(bytes);
    ASSERT_TRUE(read.outcome.ok()) << read.outcome.message;
    EXPECT_EQ(read.document.component.name, "仪表盘");
    // Whatever form came in, the text written is GBK without a mark, the same as for the original
    // file.
    EXPECT_EQ(WritePackageText(read.document.component, read.document.table),
              gbk + kUnsupportedRows);
  }
}

TEST_F(PackageFileTest, AProgIdInTheClsidLineIsSavedAsTheClassId) {
  p.controls.progIds["Gauge.Control.1"] = ParseGuid(kGaugeClsid);
  std::string named = ReadTestData("dgauge.opk");
  // Only the class id inside the CLSID line is swapped for the name; the rest of the example
  // stays, so the load goes through the progIds entry above.
  named.replace(named.find(kGaugeClsid), std::string(kGaugeClsid).size(), "Gauge.Control.1");
  PackageReadResult read = LoadBytes(named);
  ASSERT_TRUE(read.outcome.ok()) << read.outcome.message;
  // The name is already resolved in the document after loading, so saving needs no lookup of its
  // own.
  ASSERT_EQ(read.document.component.clsid, kGaugeClsid);
  ASSERT_TRUE(SavePackageFile(p.files, kSaved, read.document, nullptr).ok());
  EXPECT_EQ(p.files.Get(kSaved).find("Gauge.Control.1"), std::string::npos);
  EXPECT_NE(p.files.Get(kSaved).find(std::string("@@ CLSID = ") + kGaugeClsid + "\r\n"),
            std::string::npos);
}

TEST_F(PackageFileTest, AFailedWriteKeepsThePreviousFile) {
  PackageReadResult example = LoadPackageFile(ports, kExample);
  ASSERT_TRUE(example.outcome.ok());
  // Not a package at all, so finding it again afterwards proves that the old bytes stayed, not
  // that a similar file was written.
  p.files.Put(kSaved, "the package saved before");
  // Set after the load and the Put, so that it strikes the save alone.
  p.files.failWriteAfter = 100;
  Outcome saved = SavePackageFile(p.files, kSaved, example.document, nullptr);
  EXPECT_TRUE(saved.failed());
  EXPECT_EQ(saved.message, "写出组件包装支持库文件失败!");
  EXPECT_EQ(p.files.Get(kSaved), "the package saved before");
}

}  // namespace
}  // namespace ocx
