// memory: the translation memory listed, searched and mended, and taken to
// and from a spreadsheet file. Every change is checked whole before the
// memory changes, and written back at once with the memory's usual backup.
#include <string>
#include <vector>

#include "cli/command_support.h"
#include "cli/commands.h"
#include "naming/memory_csv.h"
#include "naming/memory_draft.h"
#include "text/gbk.h"

namespace ocx::cli {

namespace {

// One row per word that may follow memory. RunMemory checks the operand count against the row
// before the translation memory is opened, and shows usage when the count is wrong.
struct Action {
  const char* word;
  int minOperands;  // after the word
  int maxOperands;  // -1: any number
  const char* usage;
};

// RunMemory takes the first row when no word is given, so list has to stay first. A new row also
// needs its own branch in RunAction, where a word that no test matches runs as import.
const Action kActions[] = {
    {"list", 0, 0, "memory [list]"},
    {"find", 1, 1, "memory find 文字"},
    {"rename", 2, 3, "memory rename 英文名 中文名称 [说明]"},
    {"remove", 1, -1, "memory remove 英文名..."},
    {"export", 1, 1, "memory export 文件 [--gbk] [--overwrite]"},
    {"import", 1, 1, "memory import 文件"},
};

// Case is ignored here, and callers go on with the word from the table, so LIST still meets
// RunAction's exact comparison with "list". Null means an unknown word.
const Action* FindAction(const std::string& word) {
  for (const Action& action : kActions)
    if (gbk::EqualsNoCase(word, action.word)) return &action;
  return nullptr;
}

// "翻译记忆文件 PATH（12 条）": where the memory is, as the window says it.
std::string WhereLine(Platform& platform, const TranslationMemory& memory) {
  // The count is taken from the memory object, not the file, so a line built after SaveDraft
  // already shows the new total.
  if (!platform.files.Exists(memory.Path()))
    return "翻译记忆文件 " + memory.Path() + "（还不存在）\n";
  return "翻译记忆文件 " + memory.Path() + "（" + std::to_string(memory.Entries().Count()) +
         " 条）\n";
}

std::string EntryLines(const DraftEntry& entry) {
  std::string text = entry.key + " = " + entry.name + "\n";
  if (entry.description.empty()) return text;
  std::string line;
  // The loop runs one step past the last character so that a final line without a line break is
  // written too. "a\r\nb" gives two indented lines, a and b; a text ending in a line break gives a
  // last line of indentation only.
  for (std::size_t p = 0; p <= entry.description.size(); ++p) {
    if (p == entry.description.size() || entry.description[p] == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      text += "    " + line + "\n";
      line.clear();
    } else {
      line += entry.description[p];
    }
  }
  return text;
}

// A key the memory lacks: said, with the keys that differ from it only in
// case, which the user may have meant.
int ReportMissingKey(CommandOutput& output, const MemoryDraft& draft, const std::string& key) {
  std::string text = "翻译记忆中没有英文名为“" + key + "”的条目。";
  std::string similar;
  // Without a near match the hint is left out and only the first sentence is printed.
  for (int i = 0; i < draft.Count(); ++i) {
    const DraftEntry& entry = draft.Entry(i);
    if (!entry.removed && gbk::EqualsNoCase(entry.key, key))
      similar += (similar.empty() ? "" : "、") + entry.key;
  }
  if (!similar.empty()) text += "英文名区分大小写；有：" + similar + "。";
  output.Err("ocxwrap: " + text + "\n");
  return kExitFailed;
}

// Applies the draft and writes the memory; a failure is said, exit 1.
bool SaveDraft(Platform& platform, TranslationMemory& memory, const MemoryDraft& draft,
               CommandOutput& output) {
  // The memory object takes the changes before the write is tried, so after a failure it differs
  // from the file; callers then return kExitFailed without using it further.
  draft.ApplyTo(memory);
  if (SaveMemory(memory, output)) return true;
  ReportFailure(output, "写出翻译记忆文件失败!",
                "写出 " + memory.Path() + WhyNotWritten(platform, memory.Path()));
  return false;
}

// Relies on RunMemory having checked the operand count, since operands[0] and operands[1] are read
// unchecked. Edits go to a draft built from the entries, so a return before SaveDraft leaves the
// memory as it was opened.
int RunAction(const Action& action, const std::vector<std::string>& operands,
              const CommandArgs& args, Platform& platform, TranslationMemory& memory,
              CommandOutput& output) {
  const std::string word = action.word;
  MemoryDraft draft(memory.Entries());
  if (word == "list" || word == "find") {
    output.Out(WhereLine(platform, memory));
    const std::vector<int> found = draft.Search(word == "find" ? operands[0] : std::string());
    if (word == "find")
      output.Out("含有“" + operands[0] + "”的有 " + std::to_string(found.size()) + " 条：\n");
    for (int i : found) output.Out(EntryLines(draft.Entry(i)));
    return kExitDone;
  }
  if (word == "rename") {
    const int i = draft.Find(operands[0]);
    if (i < 0) return ReportMissingKey(output, draft, operands[0]);
    // Leaving the third operand out keeps the present description, while giving it as an empty
    // text replaces the description with nothing.
    const std::string description = operands.size() > 2 ? operands[2] : draft.Entry(i).description;
    if (gbk::Trim(operands[1]).empty())
      return ReportUsageError(output, "中文名称为空；要删除条目请用 ocxwrap memory remove。");
    draft.Set(i, operands[1], description);
    if (!SaveDraft(platform, memory, draft, output)) return kExitFailed;
    output.Out(WhereLine(platform, memory) + "已改为：" + EntryLines(draft.Entry(i)));
    return kExitDone;
  }
  if (word == "remove") {
    // Every key is checked first: one that is not there changes nothing.
    for (const std::string& key : operands)
      if (draft.Find(key) < 0) return ReportMissingKey(output, draft, key);
    int removed = 0;
    for (const std::string& key : operands) {
      // The index is looked up again for each key, not kept from the check above. For A B A the
      // third lookup finds nothing and the count printed is 2.
      const int i = draft.Find(key);
      if (i < 0) continue;  // given twice
      draft.Remove(i);
      ++removed;
    }
    if (!SaveDraft(platform, memory, draft, output)) return kExitFailed;
    output.Out(WhereLine(platform, memory) + "已删除 " + std::to_string(removed) + " 条。\n");
    return kExitDone;
  }
  // Export and import share this line because the table gives both exactly one operand.
  const std::string& file = operands[0];
  if (word == "export") {
    // Asked before anything is written, so without --overwrite an existing file is left alone.
    if (!args.overwrite && platform.files.Exists(file)) return StopForExistingFile(output, file);
    const CsvEncoding encoding = args.gbk ? CsvEncoding::Gbk : CsvEncoding::Utf8WithBom;
    Outcome written = ExportMemoryCsv(platform.files, platform.system, file, draft, encoding);
    if (!written.ok()) {
      ReportFailure(output, written.message, "导出到 " + file + WhyNotWritten(platform, file));
      return kExitFailed;
    }
    output.Out(WhereLine(platform, memory) + written.message + "\n");
    return kExitDone;
  }
  MemoryCsv read = ImportMemoryCsv(platform.files, platform.system, file);
  if (!read.ok) {
    ReportFailure(output, read.error, "导入 " + file + WhyNotRead(platform, file));
    return kExitFailed;
  }
  // The merge is reached only when the whole file was read without error, so a bad file adds none
  // of its records.
  const MergeCount count = draft.Merge(read.records);
  // A file that changes nothing skips the save, leaving the memory file untouched, and still ends
  // with the summary and kExitDone.
  if (draft.Modified() && !SaveDraft(platform, memory, draft, output)) return kExitFailed;
  output.Out(WhereLine(platform, memory) + "已从 " + file + " 导入：" + MergeSummary(count) +
             "。\n");
  return kExitDone;
}

}  // namespace

// Usage errors are all settled before the memory is opened, so a mistyped command prints nothing
// about the memory file.
int RunMemory(const CommandArgs& args, Platform& platform, CommandOutput& output) {
  const Action* action = &kActions[0];
  std::vector<std::string> operands = args.operands;
  if (!operands.empty()) {
    action = FindAction(operands.front());
    if (action == nullptr)
      return ReportUsageError(output, "命令 memory 不认识“" + operands.front() +
                                          "”：应为 list、find、rename、remove、export 或 import。");
    operands.erase(operands.begin());
  }
  const int n = static_cast<int>(operands.size());
  // The count is signed so that it compares properly with the limits. rename with one operand has
  // n = 1, below 2, and stops; remove with five passes because its maximum is negative.
  if (n < action->minOperands || (action->maxOperands >= 0 && n > action->maxOperands))
    return ReportUsageError(output, std::string("用法：ocxwrap ") + action->usage);
  const std::string word = action->word;
  // These options are refused for the other words instead of being silently ignored.
  if ((args.gbk || args.overwrite) && word != "export")
    return ReportUsageError(output, "选项“--gbk”和“--overwrite”只用于 memory export。");

  TranslationMemory memory(platform.files, platform.system);
  OpenMemory(memory, MemoryLocationOf(args, platform), output);
  return RunAction(*action, operands, args, platform, memory, output);
}

}  // namespace ocx::cli
