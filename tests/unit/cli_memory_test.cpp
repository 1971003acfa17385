// What the console says of the translation memory and the glossary: files
// it cannot use, once each on standard error, and a memory it could not
// write back after the work that taught it.
#include <gtest/gtest.h>

#include "cli/commands.h"
#include "fakes/headless_output.h"
#include "naming/glossary.h"
#include "unit/package_test_support.h"

namespace ocx {
namespace {

using namespace testing_support;

const char kMemory[] = "C:\\Program Files\\ocxwrap\\vextrin.log";
const char kGlossary[] = "C:\\Program Files\\ocxwrap\\glossary.txt";

int Wrap(HeadlessPlatform& p, HeadlessOutput& output) {
  return cli::RunCommandLine({"wrap", kGaugeClsid, "-o", "C:\\gauge.opk"}, p.platform, output);
}

// A file set aside before keeps its name: the next one takes another.
TEST(CliMemoryTest, AnUnusableMemoryOrGlossaryIsSaidOnceOnStandardError) {
  const std::string earlier = "C:\\Program Files\\ocxwrap\\vextrin.unreadable.log";
  const std::string aside = "C:\\Program Files\\ocxwrap\\vextrin.unreadable-2.log";
  HeadlessPlatform p;
  GaugeControl gauge(p);
  p.files.Put(kGlossary, "##Caption = 标题\r\n\r\n\r\n");
  p.files.MakeUnreadable(kGlossary);
  p.files.Put(earlier, "no entry in here");
  p.files.Put(kMemory, "no entry in here either");
  HeadlessOutput output;
  EXPECT_EQ(Wrap(p, output), cli::kExitDone);
  EXPECT_EQ(output.err, "翻译记忆文件 " + std::string(kMemory) + " 中读不出任何翻译，已改名为 " +
                            aside + " 保留；新记忆的翻译将保存在 " + kMemory + " 中。\n" +
                            UnreadableGlossaryNotice(kGlossary) + "\n");
  EXPECT_TRUE(p.files.Has(kMemory));
  EXPECT_EQ(p.files.Get(earlier), "no entry in here");
  EXPECT_EQ(p.files.Get(aside), "no entry in here either");
}

TEST(CliMemoryTest, AMemoryThatCannotBeWrittenBackIsSaidAfterTheWork) {
  HeadlessPlatform p;
  GaugeControl gauge(p);
  p.files.Put(kGlossary, "##Style = 样式\r\n\r\n\r\n");
  p.files.Put(kMemory, "##Caption = 标题\r\n\r\n\r\n");
  p.files.MakeReadOnly(kMemory);
  HeadlessOutput output;
  // The glossary's name, accepted, is what this run teaches.
  EXPECT_EQ(cli::RunCommandLine(
                {"wrap", kGaugeClsid, "-o", "C:\\gauge.opk", "--accept-suggestions"}, p.platform,
                output),
            cli::kExitDone);
  EXPECT_EQ(output.err,
            "写出翻译记忆文件失败!（写出 " + std::string(kMemory) + "，本次的翻译没有记住）\n");
  EXPECT_TRUE(p.files.Has("C:\\gauge.opk"));
  EXPECT_EQ(p.files.Get(kMemory), "##Caption = 标题\r\n\r\n\r\n");

  // Names the memory holds already, saved again, teach nothing to lose.
  p.files.Put("C:\\caption.opk", "@@ TolvanOCX组件包装支持库\r\n\r\n@@ LANG = 1\r\n@@ CLSID = " +
                                     std::string(kGaugeClsid) +
                                     "\r\n@@ 属性\r\n##1 _DGauge.Caption = 标题\r\n\r\n");
  HeadlessOutput again;
  EXPECT_EQ(cli::RunCommandLine({"learn", "C:\\caption.opk"}, p.platform, again), cli::kExitDone)
      << again.err;
}

TEST(CliMemoryTest, LearnPassesOverUnnamedParameters) {
  HeadlessPlatform p;
  p.files.Put(kMemory, "");
  p.files.Put("C:\\meter.opk", "@@ TolvanOCX组件包装支持库\r\n\r\n@@ LANG = 1\r\n@@ CLSID = " +
                                   std::string(kGaugeClsid) +
                                   "\r\n@@ 方法\r\n##1 _DMeter.Move.参数1 = 距离\r\n\r\n"
                                   "##1 _DMeter.Move.by = 步长\r\n\r\n");
  HeadlessOutput output;
  EXPECT_EQ(cli::RunCommandLine({"learn", "C:\\meter.opk"}, p.platform, output), cli::kExitDone)
      << output.err;
  EXPECT_EQ(p.files.Get(kMemory), "##by = 步长\r\n\r\n\r\n");
  EXPECT_NE(output.out.find("新增 1 条"), std::string::npos) << output.out;
}

}  // namespace
}  // namespace ocx
