// ocxwrap memory: what it prints, what it writes, and what it refuses to
// change.
#include <gtest/gtest.h>

#include "cli/commands.h"
#include "fakes/headless_output.h"
#include "unit/package_test_support.h"

namespace ocx::cli {
namespace {

using namespace testing_support;
using Args = std::vector<std::string>;

// The file the command works on when no --memory option names another.
const std::string kMemory = "C:\\Program Files\\ocxwrap\\vextrin.log";
const std::string kCsv = "C:\\work\\memory.csv";
// Each entry is a "##key = name" line, the description, then a line end and a blank line. An empty
// description therefore leaves two blank lines, as after ZoomOut, while onmouseout has a
// description of two lines. Tests compare the file byte for byte, so this spacing matters.
const char kStart[] =
    "##ZoomOut = 缩放输出\r\n\r\n\r\n"
    "##onmouseout = 鼠标输出\r\n鼠标离开时\r\n第二行\r\n\r\n"
    "##Index = 索引\r\n\r\n\r\n";

class CliMemoryCommand : public ::testing::Test {
 protected:
  void SetUp() override { p.files.Put(kMemory, kStart); }
  // Starts from a fresh output, so expectations see the text of the latest run only. The files in
  // p are kept, so a later run in the same test works on what earlier ones wrote.
  int Run(const Args& arguments) {
    output = HeadlessOutput();
    return RunCommandLine(arguments, p.platform, output);
  }
  // The heading line of a successful run. The count is taken after the change: removing one entry
  // of three prints 2, importing a new one prints 4.
  std::string Where(int count) const {
    return "翻译记忆文件 " + kMemory + "（" + std::to_string(count) + " 条）\n";
  }

  HeadlessPlatform p;
  HeadlessOutput output;
};

TEST_F(CliMemoryCommand, ListsAndFindsSayingWhereTheMemoryIs) {
  EXPECT_EQ(Run({"memory"}), kExitDone) << output.err;
  EXPECT_EQ(output.out, Where(3) +
                            "ZoomOut = 缩放输出\n"
                            "onmouseout = 鼠标输出\n    鼠标离开时\n    第二行\n"
                            "Index = 索引\n");
  // The search ignores case, so "OUT" finds both ZoomOut and onmouseout. The next search shows
  // that Chinese names are searched too.
  EXPECT_EQ(Run({"memory", "find", "OUT"}), kExitDone);
  EXPECT_EQ(output.out, Where(3) +
                            "含有“OUT”的有 2 条：\nZoomOut = 缩放输出\n"
                            "onmouseout = 鼠标输出\n    鼠标离开时\n    第二行\n");
  EXPECT_EQ(Run({"memory", "find", "索引"}), kExitDone);
  EXPECT_EQ(output.out, Where(3) + "含有“索引”的有 1 条：\nIndex = 索引\n");

  // A memory that does not exist is reported as such and still counts as success.
  EXPECT_EQ(Run({"memory", "list", "--memory", "C:\\none.log"}), kExitDone);
  EXPECT_EQ(output.out, "翻译记忆文件 C:\\none.log（还不存在）\n");
  EXPECT_EQ(p.files.Get(kMemory), kStart) << "looking changes nothing";
}

TEST_F(CliMemoryCommand, RenamesAndRemovesWithTheUsualBackup) {
  EXPECT_EQ(Run({"memory", "rename", "ZoomOut", "缩小"}), kExitDone) << output.err;
  EXPECT_EQ(output.out, Where(3) + "已改为：ZoomOut = 缩小\n");
  EXPECT_EQ(p.files.Get(kMemory + ".bak"), kStart);
  // The optional last argument replaces the whole description: two lines become one.
  EXPECT_EQ(Run({"memory", "rename", "onmouseout", "鼠标移出", "鼠标移出组件时"}), kExitDone);
  // A key given twice is removed once and counted once, leaving two entries.
  EXPECT_EQ(Run({"memory", "remove", "Index", "Index"}), kExitDone) << output.err;
  EXPECT_EQ(output.out, Where(2) + "已删除 1 条。\n");
  EXPECT_EQ(p.files.Get(kMemory),
            "##ZoomOut = 缩小\r\n\r\n\r\n##onmouseout = 鼠标移出\r\n鼠标移出组件时\r\n\r\n");
}

// All cases share one platform, so each must leave the memory as it was for the next to start from
// kStart. A missing key gives kExitFailed, a malformed request kExitUsage. In the first case Index
// does exist, yet it stays because zoomout does not match: a removal happens for all the keys or
// for none.
TEST_F(CliMemoryCommand, AKeyNotThereOrABadRequestChangesNothing) {
  struct Case {
    Args args;
    int code;
    const char* err;
  } cases[] = {
      {{"memory", "remove", "Index", "zoomout"},
       kExitFailed,
       "ocxwrap: 翻译记忆中没有英文名为“zoomout”的条目。英文名区分大小写；有：ZoomOut。\n"},
      {{"memory", "rename", "Top", "顶端"},
       kExitFailed,
       "ocxwrap: 翻译记忆中没有英文名为“Top”的条目。\n"},
      {{"memory", "rename", "Index", " "},
       kExitUsage,
       "ocxwrap: 中文名称为空；要删除条目请用 ocxwrap memory remove。\n输入 ocxwrap help "
       "查看用法。\n"},
      {{"memory", "rename", "Index"},
       kExitUsage,
       "ocxwrap: 用法：ocxwrap memory rename 英文名 中文名称 [说明]\n输入 ocxwrap help "
       "查看用法。\n"},
      {{"memory", "show"},
       kExitUsage,
       "ocxwrap: 命令 memory 不认识“show”：应为 list、find、rename、remove、export 或 "
       "import。\n输入 ocxwrap help 查看用法。\n"},
      {{"memory", "import", kCsv, "--gbk"},
       kExitUsage,
       "ocxwrap: 选项“--gbk”和“--overwrite”只用于 memory export。\n输入 ocxwrap help "
       "查看用法。\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1]);
    EXPECT_EQ(Run(c.args), c.code);
    EXPECT_EQ(output.err, c.err);
    EXPECT_EQ(p.files.Get(kMemory), kStart);
    // A refused request must not leave a backup either.
    EXPECT_FALSE(p.files.Has(kMemory + ".bak"));
  }
}

// Out to a spreadsheet, edited there, and back: the edits merge in, the
// rest stays; a file with one bad line imports nothing.
TEST_F(CliMemoryCommand, ExportsAndImportsASpreadsheetFile) {
  EXPECT_EQ(Run({"memory", "export", kCsv}), kExitDone) << output.err;
  EXPECT_EQ(output.out, Where(3) + "已导出 3 条到 " + kCsv + "（带BOM的UTF-8）。\n");
  const std::string gbk =
      "key,name,description\r\nZoomOut,缩放输出,\r\nonmouseout,鼠标输出,\"鼠标离开时\r\n"
      "第二行\"\r\nIndex,索引,\r\n";
  EXPECT_EQ(p.files.Get(kCsv), "\xEF\xBB\xBF" + FromGbk("UTF-8", gbk));
  // The file from the first export is still there, so a second export needs --overwrite, and the
  // message has to name that option.
  EXPECT_EQ(Run({"memory", "export", kCsv, "--gbk"}), kExitFailed);
  EXPECT_NE(output.err.find("--overwrite"), std::string::npos);
  EXPECT_EQ(Run({"memory", "export", kCsv, "--gbk", "--overwrite"}), kExitDone);
  EXPECT_EQ(p.files.Get(kCsv), gbk);

  // onmouseout is left out on purpose: a key absent from the spreadsheet stays in the memory.
  // ZoomOut has a new name, Index is the same and Top is new, which gives one replaced, one
  // unchanged, one added and 3 + 1 = 4 entries. Top's description contains a comma, so it is
  // quoted.
  p.files.Put(kCsv, "\xEF\xBB\xBF" + FromGbk("UTF-8",
                                             "key,name,description\r\nZoomOut,缩小,\r\n"
                                             "Index,索引,\r\nTop,顶端,\"上边, 即 y\"\r\n"));
  EXPECT_EQ(Run({"memory", "import", kCsv}), kExitDone) << output.err;
  EXPECT_EQ(output.out, Where(4) + "已从 " + kCsv + " 导入：新增 1 条，替换 1 条，不变 1 条。\n");
  const std::string merged =
      "##ZoomOut = 缩小\r\n\r\n\r\n"
      "##onmouseout = 鼠标输出\r\n鼠标离开时\r\n第二行\r\n\r\n"
      "##Index = 索引\r\n\r\n\r\n"
      "##Top = 顶端\r\n上边, 即 y\r\n\r\n";
  EXPECT_EQ(p.files.Get(kMemory), merged);

  p.files.Put(kCsv, "Left,左边\r\nRight,\"右边\r\n");
  EXPECT_EQ(Run({"memory", "import", kCsv}), kExitFailed);
  EXPECT_EQ(output.err,
            "文件 " + kCsv + " 第 2 行的引号没有结束。没有导入任何一行。（导入 " + kCsv + "）\n");
  EXPECT_EQ(p.files.Get(kMemory), merged);
}

}  // namespace
}  // namespace ocx::cli
