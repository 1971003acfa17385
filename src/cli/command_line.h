// The command-line form: its commands, their parsed arguments and the exit
// codes build scripts test. Arguments are GBK, as the entry point converted
// them.
#pragma once

#include <string>
#include <vector>

namespace ocx::cli {

enum ExitCode : int {
  kExitDone = 0,
  kExitFailed = 1,
  kExitUsage = 2,
  kExitStale = 3,  // check / update found stale or missing items
};

enum class Command {
  Help,
  Version,
  List,
  Wrap,
  Check,
  Update,
  Learn,
  Install,
  Register,
  Unregister,
  Memory
};

struct CommandArgs {
  Command command = Command::Help;
  std::vector<std::string> operands;  // files, class ids, in the order given
  std::string output;                 // -o FILE; empty when not given
  std::string memory;                 // --memory FILE; empty when not given
  bool closeHost = false;             // --close-host
  bool replaceDuplicate = false;      // --replace-duplicate
  bool overwrite = false;             // --overwrite
  bool yes = false;                   // --yes: the answer to unregister's question
  std::string hostDirectory;          // --host-dir DIR; empty when not given
  bool forUser = false;               // --user: register for the current user alone
  bool gbk = false;                   // --gbk: memory export in GBK, not UTF-8
  bool acceptSuggestions = false;     // --accept-suggestions: glossary names remembered too
};

struct ParseResult {
  bool ok = false;
  CommandArgs args;
  std::string error;  // GBK, one line without its end, naming the bad argument
};

// Reads the arguments after the program name. "/?", "-?", "-h" and "--help"
// anywhere ask for the usage, whatever else is given.
ParseResult ParseCommandLine(const std::vector<std::string>& arguments);

// The command word of `command` as it is typed.
const char* CommandWord(Command command);

// "ocxwrap VERSION", without a line end.
std::string VersionLine();

// The usage text, GBK, ending with a line end; its first line is the
// version. `memoryPath`, when given, is where the memory is kept because
// the program's folder cannot be written.
std::string UsageText(const std::string& memoryPath = std::string());

// "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}" with or without the braces; gives
// it back with braces and upper-case digits, as the registry keys are named.
bool ParseClassId(const std::string& text, std::string* braced);

// What an operand that may be a class id or a file is taken for. A text
// with a folder, a drive or an extension is a file; one in braces, or made
// of hexadecimal digits and dashes only (eight digits or more), was meant
// as a class id, and is Malformed when ParseClassId refuses it.
enum class ClassIdForm { NotClassId, Valid, Malformed };
ClassIdForm ReadClassIdOperand(const std::string& text, std::string* braced);

// The usage error of an operand that was meant as a class id but is none.
std::string MalformedClassIdError(const std::string& text);

}  // namespace ocx::cli
