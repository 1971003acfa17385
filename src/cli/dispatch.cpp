// From the argument list to the command that runs, and the help command.
#include "cli/commands.h"
#include "naming/translation_memory.h"
#include "text/gbk.h"
#include "path/path_parts.h"

namespace ocx::cli {

namespace {

struct CommandEntry {
  Command command;
  CommandFunction run;
};

const CommandEntry kCommandFunctions[] = {
    {Command::Help, RunHelp},         {Command::Version, RunVersion},
    {Command::List, RunList},         {Command::Wrap, RunWrap},
    {Command::Check, RunCheck},       {Command::Update, RunUpdate},
    {Command::Learn, RunLearn},       {Command::Install, RunInstall},
    {Command::Register, RunRegister}, {Command::Unregister, RunUnregister},
    {Command::Memory, RunMemory},
};

}  // namespace

int RunHelp(const CommandArgs&, Platform& platform, CommandOutput& output) {
  // Where the program's folder cannot be written the memory is elsewhere:
  // the usage says where, since the default it names would be wrong.
  const MemoryLocation memory = LocateMemory(platform.files, platform.system);
  const std::string beside = FolderOf(platform.system.ExecutablePath()) + "vextrin.log";
  output.Out(UsageText(gbk::EqualsNoCase(memory.path, beside) ? std::string() : memory.path));
  return kExitDone;
}

int RunVersion(const CommandArgs&, Platform&, CommandOutput& output) {
  output.Out(VersionLine() + "\n");
  return kExitDone;
}

CommandFunction CommandFunctionOf(Command command) {
  for (const CommandEntry& entry : kCommandFunctions)
    if (entry.command == command) return entry.run;
  return RunHelp;
}

int ReportUsageError(CommandOutput& output, const std::string& error) {
  output.Err("ocxwrap: " + error + "\n输入 ocxwrap help 查看用法。\n");
  return kExitUsage;
}

std::string ConsoleLines(const std::string& message, const std::string& aside) {
  // A message the window shows over several lines: its first line carries
  // the aside, the rest follow as console lines.
  const std::size_t end = message.find("\r\n");
  std::string first = message.substr(0, end);
  std::string text = aside.empty() ? first + "\n" : first + "（" + aside + "）\n";
  if (end == std::string::npos) return text;
  std::string rest = message.substr(end + 2);
  for (std::size_t at = rest.find("\r\n"); at != std::string::npos; at = rest.find("\r\n", at))
    rest.erase(at, 1);
  return text + rest + (rest.empty() || rest.back() == '\n' ? "" : "\n");
}

void ReportFailure(CommandOutput& output, const std::string& message, const std::string& doing) {
  output.Err(ConsoleLines(message, doing));
}

int StopForOption(CommandOutput& output, const std::string& question, const char* option) {
  output.Err(question + "\n命令行下不提问：加上选项 " + option + " 即回答“是”。\n");
  return kExitFailed;
}

int ReportUnconvertibleArgument(const std::string& shown, CommandOutput& output) {
  return ReportUsageError(output, "参数“" + shown + "”含有GBK不能表示的字符。");
}

int RunCommandLine(const std::vector<std::string>& arguments, Platform& platform,
                   CommandOutput& output) {
  ParseResult parsed = ParseCommandLine(arguments);
  if (!parsed.ok) return ReportUsageError(output, parsed.error);
  CommandFunction run = CommandFunctionOf(parsed.args.command);
  if (parsed.args.command == Command::Help || parsed.args.command == Command::Version)
    return run(parsed.args, platform, output);

  // Self-registration code and type libraries expect OLE on the calling thread.
  if (!platform.system.InitializeOle()) {
    ReportFailure(output, "初始化COM库失败!",
                  std::string("执行命令 ") + CommandWord(parsed.args.command));
    return kExitFailed;
  }
  int code = run(parsed.args, platform, output);
  platform.system.UninitializeOle();
  return code;
}

}  // namespace ocx::cli
