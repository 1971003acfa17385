// Table-driven reading of the command line: each command names how many
// operands it takes and which options; each option names what it sets.
#include "cli/command_line.h"

#include <cstddef>

#include "text/gbk.h"

namespace ocx::cli {

namespace {

enum OptionBit : unsigned {
  kOptOutput = 1u << 0,
  kOptMemory = 1u << 1,
  kOptCloseHost = 1u << 2,
  kOptReplaceDuplicate = 1u << 3,
  kOptOverwrite = 1u << 4,
  kOptYes = 1u << 5,
  kOptHostDir = 1u << 6,
  kOptUser = 1u << 7,
  kOptGbk = 1u << 8,
  kOptAcceptSuggestions = 1u << 9,
};

struct CommandSpec {
  const char* word;
  Command command;
  int minOperands;
  int maxOperands;      // -1: any number
  const char* operand;  // what an operand is, for the messages
  unsigned options;     // OptionBit set
};

constexpr int kAny = -1;

const CommandSpec kCommands[] = {
    {"help", Command::Help, 0, 0, "", 0},
    {"--version", Command::Version, 0, 0, "", 0},
    {"list", Command::List, 0, 0, "", 0},
    {"wrap", Command::Wrap, 1, 1, "类标识或组件文件",
     kOptOutput | kOptMemory | kOptOverwrite | kOptAcceptSuggestions},
    {"check", Command::Check, 1, 1, "支持库文件", kOptMemory},
    {"update", Command::Update, 1, 1, "支持库文件",
     kOptOutput | kOptMemory | kOptOverwrite | kOptAcceptSuggestions},
    {"learn", Command::Learn, 1, kAny, "支持库文件", kOptMemory},
    {"install", Command::Install, 1, 1, "支持库文件",
     kOptCloseHost | kOptReplaceDuplicate | kOptOverwrite | kOptHostDir},
    {"register", Command::Register, 1, 1, "组件文件", kOptUser},
    {"unregister", Command::Unregister, 1, 1, "组件文件或类标识", kOptYes | kOptUser},
    {"memory", Command::Memory, 0, kAny, "", kOptMemory | kOptGbk | kOptOverwrite},
};

// Each row sets exactly one of the two member pointers. The parser writes through `value` whenever
// `flag` is null, so a row with neither would write through a null member pointer.
struct OptionSpec {
  const char* name;
  unsigned bit;
  std::string CommandArgs::*value;  // null for a switch
  bool CommandArgs::*flag;          // null for an option with a value
};

const OptionSpec kOptions[] = {
    {"-o", kOptOutput, &CommandArgs::output, nullptr},
    {"--output", kOptOutput, &CommandArgs::output, nullptr},
    {"--memory", kOptMemory, &CommandArgs::memory, nullptr},
    {"--close-host", kOptCloseHost, nullptr, &CommandArgs::closeHost},
    {"--replace-duplicate", kOptReplaceDuplicate, nullptr, &CommandArgs::replaceDuplicate},
    {"--overwrite", kOptOverwrite, nullptr, &CommandArgs::overwrite},
    {"--yes", kOptYes, nullptr, &CommandArgs::yes},
    {"--host-dir", kOptHostDir, &CommandArgs::hostDirectory, nullptr},
    {"--user", kOptUser, nullptr, &CommandArgs::forUser},
    {"--gbk", kOptGbk, nullptr, &CommandArgs::gbk},
    {"--accept-suggestions", kOptAcceptSuggestions, nullptr, &CommandArgs::acceptSuggestions},
};

bool AsksForHelp(const std::string& argument) {
  return argument == "/?" || argument == "-?" || argument == "-h" || argument == "--help";
}

std::string Quoted(const std::string& text) {
  return "“" + text + "”";
}

ParseResult Failure(const std::string& error) {
  ParseResult result;
  result.error = error;
  return result;
}

// Command words match without regard to case, so "LIST" finds list; FindOption compares exactly,
// and "--Yes" is unknown.
const CommandSpec* FindCommand(const std::string& word) {
  for (const CommandSpec& spec : kCommands)
    if (gbk::EqualsNoCase(word, spec.word)) return &spec;
  return nullptr;
}

const OptionSpec* FindOption(const std::string& name) {
  for (const OptionSpec& spec : kOptions)
    if (name == spec.name) return &spec;
  return nullptr;
}

// What an option's value is, for the messages.
std::string ValueName(const OptionSpec& option) {
  return option.value == &CommandArgs::hostDirectory ? "目录" : "文件名";
}

// "-x" and "--x" are options; "-" alone is an operand, as are texts such as
// a path that merely contains a dash.
bool LooksLikeOption(const std::string& argument) {
  return argument.size() > 1 && argument[0] == '-';
}

}  // namespace

const char* CommandWord(Command command) {
  for (const CommandSpec& spec : kCommands)
    if (spec.command == command) return spec.word;
  return "";
}

ParseResult ParseCommandLine(const std::vector<std::string>& arguments) {
  // This pass comes first so that a help request wins over errors elsewhere in the line. The
  // result needs no command set, as CommandArgs starts out as Command::Help.
  for (const std::string& argument : arguments) {
    if (AsksForHelp(argument)) {
      ParseResult result;
      result.ok = true;
      return result;
    }
  }
  if (arguments.empty()) return Failure("没有给出命令。");

  const CommandSpec* spec = FindCommand(arguments[0]);
  if (spec == nullptr) return Failure("未知命令" + Quoted(arguments[0]) + "。");

  ParseResult result;
  CommandArgs& args = result.args;
  args.command = spec->command;
  const std::string word = spec->word;
  // The bits of the options met so far, whichever spelling was used.
  unsigned seen = 0;
  bool optionsEnded = false;

  for (std::size_t index = 1; index < arguments.size(); ++index) {
    const std::string& argument = arguments[index];
    // Only the first "--" is dropped. What follows is taken as operands, which lets a file name
    // begin with a dash; a second "--" is an operand itself.
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
      continue;
    }
    if (optionsEnded || !LooksLikeOption(argument)) {
      if (argument.empty()) return Failure("命令 " + word + " 的参数为空。");
      // Checked before the operand is added: with a maximum of 1, the second operand finds a size
      // of 1 and is refused.
      if (spec->maxOperands != kAny && static_cast<int>(args.operands.size()) >= spec->maxOperands)
        return Failure("命令 " + word + " 不需要多余的参数" + Quoted(argument) + "。");
      args.operands.push_back(argument);
      continue;
    }

    // "--name=value" is the same as "--name value".
    std::string name = argument;
    std::string inlineValue;
    bool hasInlineValue = false;
    std::size_t equals = argument.find('=');
    // Only the two-dash form is split, and at its first equals sign: "--memory=a=b" gives the
    // value "a=b", while "-o=a" stays whole and is looked up under that name.
    if (argument.compare(0, 2, "--") == 0 && equals != std::string::npos) {
      name = argument.substr(0, equals);
      inlineValue = argument.substr(equals + 1);
      hasInlineValue = true;
    }
    const OptionSpec* option = FindOption(name);
    if (option == nullptr) return Failure("未知选项" + Quoted(name) + "。");
    if ((spec->options & option->bit) == 0)
      return Failure("命令 " + word + " 不接受选项" + Quoted(name) + "。");
    // "-o a --output b" is refused here, as both names carry the same bit.
    if ((seen & option->bit) != 0) return Failure("选项" + Quoted(name) + "给出了两次。");
    seen |= option->bit;

    if (option->flag != nullptr) {
      // Even "--yes=" is refused: the equals sign counts, not whether text follows it.
      if (hasInlineValue) return Failure("选项" + Quoted(name) + "不带值。");
      args.*(option->flag) = true;
      continue;
    }
    std::string value = inlineValue;
    if (!hasInlineValue) {
      if (index + 1 >= arguments.size())
        return Failure("选项" + Quoted(name) + "后缺少" + ValueName(*option) + "。");
      // Takes the next argument as it stands, even one that begins with a dash, and steps past it
      // so that the loop does not read it again as an operand or option.
      value = arguments[++index];
    }
    // Catches both "--output=" and an empty next argument. CommandArgs uses the empty string for
    // an option that was not given, so an empty value could not be told from none.
    if (value.empty())
      return Failure("选项" + Quoted(name) + "后的" + ValueName(*option) + "为空。");
    args.*(option->value) = value;
  }

  // Can only be judged after the loop, since operands and options may come in any order.
  if (static_cast<int>(args.operands.size()) < spec->minOperands)
    return Failure("命令 " + word + " 缺少参数：" + spec->operand + "。");
  result.ok = true;
  return result;
}

bool ParseClassId(const std::string& text, std::string* braced) {
  std::string digits = text;
  // 38 characters are the 36 of the id and its two braces. With one brace alone the text keeps 37
  // characters and fails the length test below.
  if (digits.size() == 38 && digits.front() == '{' && digits.back() == '}')
    digits = digits.substr(1, 36);
  if (digits.size() != 36) return false;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    char& c = digits[i];
    // The dashes of 8-4-4-4-12: 8, then 8 + 1 + 4 = 13, then 18 and 23.
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
      continue;
    }
    // `c` refers into `digits`, so the upper-case letter is what ends up in the result. `*braced`
    // is written only once every position has passed.
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  }
  *braced = "{" + digits + "}";
  return true;
}

ClassIdForm ReadClassIdOperand(const std::string& text, std::string* braced) {
  if (ParseClassId(text, braced)) return ClassIdForm::Valid;
  // Comes before the brace test, so that "{abc}.ocx" is taken as a file although it begins with a
  // brace.
  if (text.find_first_of("\\/:.") != std::string::npos) return ClassIdForm::NotClassId;
  if (!text.empty() && (text.front() == '{' || text.back() == '}')) return ClassIdForm::Malformed;
  int digits = 0;
  for (char c : text) {
    const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex && c != '-') return ClassIdForm::NotClassId;
    digits += hex ? 1 : 0;
  }
  // Dashes are not counted: "12345678" is Malformed, while "cafe" or "abcd-12", with four and six
  // digits, may still be a file name. Empty text has no digits and is NotClassId.
  return digits >= 8 ? ClassIdForm::Malformed : ClassIdForm::NotClassId;
}

std::string MalformedClassIdError(const std::string& text) {
  return "类标识" + Quoted(text) +
         "格式不正确：应为 {xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}，共32位十六进制数字，"
         "按8-4-4-4-12用“-”分开（大括号可省略）。";
}

}  // namespace ocx::cli
