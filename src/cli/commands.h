// The commands of the command-line form and the dispatch to them. Each
// command takes its parsed arguments, the ports and the output, prints what
// it did or why it failed, and returns its exit code.
#pragma once

#include <string>
#include <vector>

#include "cli/command_line.h"
#include "platform/command_output.h"
#include "platform/platform.h"

namespace ocx::cli {

using CommandFunction = int (*)(const CommandArgs& args, Platform& platform, CommandOutput& output);

int RunHelp(const CommandArgs& args, Platform& platform, CommandOutput& output);
int RunVersion(const CommandArgs& args, Platform& platform, CommandOutput& output);
int RunList(const CommandArgs& args, Platform& platform, CommandOutput& output);
int RunWrap(const CommandArgs& args, Platform& platform, CommandOutput& output);
int RunCheck(const CommandArgs& args, Platform& platform, CommandOutput& output);
int RunUpdate(const CommandArgs& args, Platform& platform, CommandOutput& output);
int RunLearn(const CommandArgs& args, Platform& platform, CommandOutput& output);
int RunInstall(const CommandArgs& args, Platform& platform, CommandOutput& output);
int RunRegister(const CommandArgs& args, Platform& platform, CommandOutput& output);
int RunUnregister(const CommandArgs& args, Platform& platform, CommandOutput& output);
int RunMemory(const CommandArgs& args, Platform& platform, CommandOutput& output);

// The function that runs `command`.
CommandFunction CommandFunctionOf(Command command);

// Parses the arguments after the program name and runs the command: usage
// errors go to standard error with exit code 2; every command but help and
// --version runs with OLE initialized, as the window does.
int RunCommandLine(const std::vector<std::string>& arguments, Platform& platform,
                   CommandOutput& output);

// An argument the entry point could not convert to GBK without loss
// (`shown` is it with the lost characters replaced): a usage error.
int ReportUnconvertibleArgument(const std::string& shown, CommandOutput& output);

// A usage error of a command: the error, then where the usage is; exit 2.
int ReportUsageError(CommandOutput& output, const std::string& error);

// A message of the window as console lines: its first line, with the aside
// (what was being done) in parentheses when there is one, then any further
// lines, each ending in "\n".
std::string ConsoleLines(const std::string& message, const std::string& aside);

// A failure on standard error: the window's message, then what was being
// done, on one line.
void ReportFailure(CommandOutput& output, const std::string& message, const std::string& doing);

// A question the window would ask, met on the console without the option
// that answers it: prints the question and the option that says yes, and
// returns kExitFailed. The command stops there; nothing is asked.
int StopForOption(CommandOutput& output, const std::string& question, const char* option);

}  // namespace ocx::cli
