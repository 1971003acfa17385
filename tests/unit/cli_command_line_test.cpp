/*
 * Checks the command line from argument vector to exit code. Tables of cases go through
 * ParseCommandLine, and the rejected ones also through RunCommandLine, which must turn the same
 * parse error into text on the error stream and a usage exit code. The dispatch tests then run
 * whole commands on a headless platform and compare both output streams, or call the helpers
 * behind them directly. Messages are mostly compared in full, so a change of wording in the
 * program needs the same change here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/commands.h"
#include "fakes/headless_output.h"
#include "fakes/headless_platform.h"
#include "ocxwrap_version.h"
#include "path/path_parts.h"

namespace ocx::cli {
namespace {

using Args = std::vector<std::string>;

// Cases are filled in by position, so the field order must match the rows. The three flags are
// neighbours of one type, and the compiler would accept them swapped.
struct GoodCase {
  Args arguments;
  Command command;
  Args operands;
  std::string output;
  std::string memory;
  bool closeHost;
  bool replaceDuplicate;
  bool overwrite;
};

// The rows also fix the less obvious rules. A help switch wins wherever it stands: wrap x.ocx /?
// gives Help with no operands, and bogus --help is not an unknown command. Options may come before
// or after the operand. A lone - is an operand, and after -- so is -odd.ocx, which would otherwise
// read as an option.
TEST(CliParse, ReadsEachCommandWithItsOperandsAndOptions) {
  const GoodCase cases[] = {
      {{"help"}, Command::Help, {}, "", "", false, false, false},
      {{"/?"}, Command::Help, {}, "", "", false, false, false},
      {{"wrap", "x.ocx", "/?"}, Command::Help, {}, "", "", false, false, false},
      {{"bogus", "--help"}, Command::Help, {}, "", "", false, false, false},
      {{"LIST"}, Command::List, {}, "", "", false, false, false},
      {{"wrap", "{5DCB109C-5D1A-42FE-B85C-06F8FD07AF21}"},
       Command::Wrap,
       {"{5DCB109C-5D1A-42FE-B85C-06F8FD07AF21}"},
       "",
       "",
       false,
       false,
       false},
      {{"wrap", "-o", "out.opk", "仪表.ocx", "--memory", "C:\\记忆.log"},
       Command::Wrap,
       {"仪表.ocx"},
       "out.opk",
       "C:\\记忆.log",
       false,
       false,
       false},
      {{"wrap", "a.ocx", "--output=b.opk", "--memory=m.log"},
       Command::Wrap,
       {"a.ocx"},
       "b.opk",
       "m.log",
       false,
       false,
       false},
      {{"check", "a.opk"}, Command::Check, {"a.opk"}, "", "", false, false, false},
      {{"update", "a.opk", "-o", "b.opk"},
       Command::Update,
       {"a.opk"},
       "b.opk",
       "",
       false,
       false,
       false},
      {{"learn", "a.opk", "b.opk", "c.opk"},
       Command::Learn,
       {"a.opk", "b.opk", "c.opk"},
       "",
       "",
       false,
       false,
       false},
      {{"install", "--overwrite", "a.opk", "--close-host", "--replace-duplicate"},
       Command::Install,
       {"a.opk"},
       "",
       "",
       true,
       true,
       true},
      {{"install", "a.opk"}, Command::Install, {"a.opk"}, "", "", false, false, false},
      {{"register", "-"}, Command::Register, {"-"}, "", "", false, false, false},
      {{"register", "--", "-odd.ocx"},
       Command::Register,
       {"-odd.ocx"},
       "",
       "",
       false,
       false,
       false},
      {{"unregister", "C:\\a-b\\c.ocx"},
       Command::Unregister,
       {"C:\\a-b\\c.ocx"},
       "",
       "",
       false,
       false,
       false},
  };
  for (const GoodCase& c : cases) {
    std::string shown;
    for (const std::string& a : c.arguments) shown += a + " ";
    // Adds the arguments to each failure message, as the cases share the same expectation lines.
    SCOPED_TRACE(shown);
    ParseResult parsed = ParseCommandLine(c.arguments);
    // A failed parse leaves nothing worth comparing, so this ends the whole test, and the cases
    // after it do not run.
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.args.command, c.command);
    EXPECT_EQ(parsed.args.operands, c.operands);
    EXPECT_EQ(parsed.args.output, c.output);
    EXPECT_EQ(parsed.args.memory, c.memory);
    EXPECT_EQ(parsed.args.closeHost, c.closeHost);
    EXPECT_EQ(parsed.args.replaceDuplicate, c.replaceDuplicate);
    EXPECT_EQ(parsed.args.overwrite, c.overwrite);
  }
}

// The error is the bare message from the parser; the program name in front and the usage hint
// after it are added when the command line is run.
struct BadCase {
  Args arguments;
  std::string error;  // the whole message line
};

// Two spellings of one option count as the same option: -o b followed by --output c is reported as
// a repeat, under the second spelling. A value may follow = in the long form, but -oout.opk is
// unknown as a whole, and a plain flag such as --overwrite takes no value. A missing value and an
// empty one get different messages.
TEST(CliParse, UsageErrorsNameTheBadArgumentAndExitWith2) {
  const BadCase cases[] = {
      {{}, "没有给出命令。"},
      {{"wrapp", "a.ocx"}, "未知命令“wrapp”。"},
      {{"wrap"}, "命令 wrap 缺少参数：类标识或组件文件。"},
      {{"learn"}, "命令 learn 缺少参数：支持库文件。"},
      {{"wrap", "a.ocx", "b.ocx"}, "命令 wrap 不需要多余的参数“b.ocx”。"},
      {{"list", "x"}, "命令 list 不需要多余的参数“x”。"},
      {{"help", "wrap"}, "命令 help 不需要多余的参数“wrap”。"},
      {{"register", ""}, "命令 register 的参数为空。"},
      {{"wrap", "a.ocx", "--frobnicate"}, "未知选项“--frobnicate”。"},
      {{"wrap", "a.ocx", "-oout.opk"}, "未知选项“-oout.opk”。"},
      {{"check", "a.opk", "-o", "b.opk"}, "命令 check 不接受选项“-o”。"},
      {{"learn", "a.opk", "--overwrite"}, "命令 learn 不接受选项“--overwrite”。"},
      {{"wrap", "a.ocx", "-o"}, "选项“-o”后缺少文件名。"},
      {{"wrap", "a.ocx", "--memory="}, "选项“--memory”后的文件名为空。"},
      {{"install", "a.opk", "--host-dir"}, "选项“--host-dir”后缺少目录。"},
      {{"register", "a.ocx", "--yes"}, "命令 register 不接受选项“--yes”。"},
      {{"wrap", "a.ocx", "-o", "b", "--output", "c"}, "选项“--output”给出了两次。"},
      {{"install", "a.opk", "--overwrite=yes"}, "选项“--overwrite”不带值。"},
  };
  for (const BadCase& c : cases) {
    std::string shown;
    for (const std::string& a : c.arguments) shown += a + " ";
    SCOPED_TRACE(shown);
    EXPECT_EQ(ParseCommandLine(c.arguments).error, c.error);

    // A new platform and output for each case keep text and counters from one case out of the
    // next.
    HeadlessPlatform p;
    HeadlessOutput output;
    EXPECT_EQ(RunCommandLine(c.arguments, p.platform, output), kExitUsage);
    EXPECT_EQ(output.out, "");
    EXPECT_EQ(output.err, "ocxwrap: " + c.error + "\n输入 ocxwrap help 查看用法。\n");
    EXPECT_EQ(p.system.oleInitialized, 0);
  }
}

// Either form comes back in braces and upper case, so later comparisons see one spelling.
TEST(CliParse, ClassIdsAreRecognisedWithOrWithoutBraces) {
  std::string braced;
  EXPECT_TRUE(ParseClassId("{5dcb109c-5d1a-42fe-b85c-06f8fd07af21}", &braced));
  EXPECT_EQ(braced, "{5DCB109C-5D1A-42FE-B85C-06F8FD07AF21}");
  EXPECT_TRUE(ParseClassId("5DCB109C-5D1A-42FE-B85C-06F8FD07AF21", &braced));
  EXPECT_EQ(braced, "{5DCB109C-5D1A-42FE-B85C-06F8FD07AF21}");
  // Near misses that have to be taken as file names or refused: a G among the hex digits, a 0
  // where the first hyphen belongs, a closing brace without its opening one, and text after a
  // complete class id.
  for (const char* text :
       {"", "{}", "ocxtest.ocx", "{5DCB109C-5D1A-42FE-B85C-06F8FD07AF2G}",
        "{5DCB109C05D1A-42FE-B85C-06F8FD07AF21}", "5DCB109C-5D1A-42FE-B85C-06F8FD07AF21}",
        "{5DCB109C-5D1A-42FE-B85C-06F8FD07AF21}.ocx"})
    EXPECT_FALSE(ParseClassId(text, &braced)) << text;
}

// The install -? case has no package operand, yet it must print the usage and succeed rather than
// report the missing operand.
TEST(CliDispatch, HelpPrintsTheUsageWithoutStartingOle) {
  for (const Args& arguments : {Args{"help"}, Args{"/?"}, Args{"install", "-?"}}) {
    HeadlessPlatform p;
    HeadlessOutput output;
    EXPECT_EQ(RunCommandLine(arguments, p.platform, output), kExitDone);
    EXPECT_EQ(output.out, UsageText());
    EXPECT_EQ(output.err, "");
    EXPECT_EQ(p.system.oleInitialized, 0);
  }
  // Every command word appears in the usage.
  for (Command command : {Command::List, Command::Wrap, Command::Check, Command::Update,
                          Command::Learn, Command::Install, Command::Register, Command::Unregister})
    EXPECT_NE(UsageText().find(std::string("  ") + CommandWord(command) + " "), std::string::npos)
        << CommandWord(command);
}

TEST(CliDispatch, VersionIsTheUsagesFirstLineAndHelpSaysWhereTheMemoryIs) {
  HeadlessPlatform p;
  HeadlessOutput output;
  EXPECT_EQ(RunCommandLine({"--version"}, p.platform, output), kExitDone);
  EXPECT_EQ(output.out, "ocxwrap " OCXWRAP_VERSION "\n");
  EXPECT_EQ(p.system.oleInitialized, 0);
  // Drops the newline from the version output and adds two spaces. Searching backwards from
  // position 0 can match only at the start, so the result 0 means that the usage begins with this
  // text.
  EXPECT_EQ(UsageText().rfind(output.out.substr(0, output.out.size() - 1) + "  ", 0), 0u);

  // Installed where the user cannot write: the default memory is elsewhere.
  p.files.MakeUnwritable(FolderOf(p.system.ExecutablePath()));
  // Discards the version text, so that the exact comparison below sees the help output alone.
  output = HeadlessOutput();
  EXPECT_EQ(RunCommandLine({"help"}, p.platform, output), kExitDone);
  // The parts are joined without a separator, so appDataDirectory must itself end in a backslash.
  const std::string away = p.system.appDataDirectory + "ocxwrap\\vextrin.log";
  EXPECT_EQ(output.out, UsageText(away));
  EXPECT_NE(output.out.find("程序目录不能写入，现在为 " + away + "）\n"), std::string::npos);
}

// Compares function pointers without running anything. A command added later is checked only once
// it has a row here.
TEST(CliDispatch, EachCommandRunsItsOwnFunction) {
  const std::pair<Command, CommandFunction> table[] = {
      {Command::Help, RunHelp},         {Command::Version, RunVersion},
      {Command::List, RunList},         {Command::Wrap, RunWrap},
      {Command::Check, RunCheck},       {Command::Update, RunUpdate},
      {Command::Learn, RunLearn},       {Command::Install, RunInstall},
      {Command::Register, RunRegister}, {Command::Unregister, RunUnregister},
  };
  for (const auto& entry : table) EXPECT_EQ(CommandFunctionOf(entry.first), entry.second);
}

TEST(CliDispatch, OleFailureStopsTheCommandWithTheWindowsMessage) {
  HeadlessPlatform p;
  p.system.oleWorks = false;
  // This registration would succeed if it were reached, so the failure can come only from OLE.
  p.modules.Add("C:\\a.ocx").entryPoints["DllRegisterServer"] = [] { return HResult(0); };
  HeadlessOutput output;
  EXPECT_EQ(RunCommandLine({"register", "C:\\a.ocx"}, p.platform, output), kExitFailed);
  EXPECT_EQ(output.err, "初始化COM库失败!（执行命令 register）\n");
  // No module code was loaded, which shows that the command stopped before it touched the server
  // file.
  EXPECT_EQ(p.modules.codeLoads, 0);
}

// The question goes to the error stream with the option that would answer it, and the code is
// kExitFailed, not kExitUsage, because the command line itself was well formed.
TEST(CliDispatch, AQuestionWithoutItsOptionStopsAndNamesTheOption) {
  HeadlessOutput output;
  EXPECT_EQ(StopForOption(output, "Tolvan正在运行，要关闭它吗？", "--close-host"), kExitFailed);
  EXPECT_EQ(output.out, "");
  EXPECT_EQ(output.err,
            "Tolvan正在运行，要关闭它吗？\n命令行下不提问：加上选项 --close-host 即回答“是”。\n");
}

// The argument arrives with ? already in place of the lost character and is shown that way,
// between the same prefix and usage hint as the parser's errors.
TEST(CliDispatch, AnArgumentGbkCannotHoldIsAUsageError) {
  HeadlessOutput output;
  EXPECT_EQ(ReportUnconvertibleArgument("a?.ocx", output), kExitUsage);
  EXPECT_EQ(output.err,
            "ocxwrap: 参数“a?.ocx”含有GBK不能表示的字符。\n输入 ocxwrap help 查看用法。\n");
}

}  // namespace
}  // namespace ocx::cli
