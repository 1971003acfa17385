// check, update and learn: a package file against the control registered
// now, saved again over it, and its names taught to the translation memory.
#include "cli/command_support.h"
#include "cli/commands.h"
#include "editing/name_checks.h"
#include "text/gbk.h"
#include "typemodel/placeholder_names.h"

namespace ocx::cli {

namespace {

// The package against the control registered now, read as the window loads
// it: the memory and the glossary name what the file leaves unnamed (new
// members are named as wrap names them).
ComparedPackage ReadCompared(const CommandArgs& args, Platform& platform, CommandOutput& output,
                             const std::string& path, TranslationMemory& memory,
                             Glossary& glossary) {
  OpenMemory(memory, MemoryLocationOf(args, platform), output);
  OpenGlossary(glossary, platform, output);
  return LoadPackageCompared(PackagePortsOf(platform), path, &memory, &glossary);
}

int CountOf(const PackageComparison& comparison, bool stale) {
  int n = 0;
  for (const KindComparison& kind : comparison.kinds)
    n += static_cast<int>(stale ? kind.stale.size() : kind.missing.size());
  return n;
}

}  // namespace

int RunCheck(const CommandArgs& args, Platform& platform, CommandOutput& output) {
  const std::string& path = args.operands.front();
  // Read as update reads it, so that both say the same of the names; the
  // memory is only read.
  TranslationMemory memory(platform.files, platform.system);
  Glossary glossary(platform.files, platform.system);
  ComparedPackage compared = ReadCompared(args, platform, output, path, memory, glossary);
  if (!compared.read.outcome.ok()) {
    ReportFailure(output, compared.read.outcome.message,
                  "检查 " + path + WhyPackageNotLoaded(platform, path));
    return kExitFailed;
  }
  ReportReadLoss(output, path, compared.read.loss);
  PrintComparison(output, compared.read.document, compared.comparison);
  const bool stale = compared.comparison.StaleOrMissing();
  if (!stale) {
    output.Out("支持库与已注册的组件一致。\n");
  } else {
    output.Out("有 " + std::to_string(CountOf(compared.comparison, true)) + " 项过期、" +
               std::to_string(CountOf(compared.comparison, false)) +
               " 项缺少：可用 ocxwrap update 更新。\n");
  }
  PrintNamingProgress(output, compared.read.document);
  // Warnings only: what the names would trip on changes no exit code.
  const std::vector<NameCheck> checks = CheckNames(compared.read.document);
  if (!checks.empty()) {
    output.Out("名称检查：" + std::to_string(checks.size()) + " 项（只是提醒）\n");
    for (const NameCheck& check : checks) output.Out("  " + check.text + "\n");
  }
  return stale ? kExitStale : kExitDone;
}

int RunUpdate(const CommandArgs& args, Platform& platform, CommandOutput& output) {
  const std::string& path = args.operands.front();
  const std::string target = args.output.empty() ? path : args.output;
  // Rewriting the file itself is what update is for; another file that
  // exists is only replaced when asked.
  if (!gbk::EqualsNoCase(target, path) && !args.overwrite && platform.files.Exists(target))
    return StopForExistingFile(output, target);

  TranslationMemory memory(platform.files, platform.system);
  Glossary glossary(platform.files, platform.system);
  ComparedPackage compared = ReadCompared(args, platform, output, path, memory, glossary);
  if (!compared.read.outcome.ok()) {
    ReportFailure(output, compared.read.outcome.message,
                  "更新 " + path + WhyPackageNotLoaded(platform, path));
    return kExitFailed;
  }
  const int suggestions = TakeSuggestions(args, compared.read.document);
  // Not one of the file's items is a member of the control: writing would
  // drop every name the file holds.
  int inFile = 0, matched = 0;
  for (const KindComparison& kind : compared.comparison.kinds) {
    inFile += kind.inFile;
    matched += kind.matched;
  }
  if (inFile > 0 && matched == 0) {
    ReportFailure(output,
                  "指定包装文件中的 " + std::to_string(inFile) + " 项没有一项是组件 " +
                      compared.read.document.component.clsid +
                      " 现有的成员，更新将删去其中所有的翻译，没有写出任何文件。",
                  "更新 " + path);
    return kExitFailed;
  }
  const bool inPlace = platform.files.SameFile(path, target);
  // In place: the file as it was stays beside the new one, and a file that
  // lost characters to the reading is kept as well, under its own name that
  // no later update replaces.
  std::string lossyCopy;
  if (inPlace && compared.read.loss.replaced > 0) {
    lossyCopy = KeepOriginal(platform.files, path, "non-gbk");
    if (lossyCopy.empty()) {
      ReportReadLoss(output, path, compared.read.loss);
      ReportFailure(output, "无法保留原文件，没有写出。",
                    "更新 " + path + WhyNotWritten(platform, path));
      return kExitFailed;
    }
  }
  ReportReadLoss(output, path, compared.read.loss, lossyCopy);
  const std::string backup = path + ".bak";
  if (inPlace && !platform.files.Copy(path, backup)) {
    ReportFailure(output, "无法写出备份文件 " + backup + "，没有更新。",
                  "写出 " + backup + WhyNotWritten(platform, backup));
    return kExitFailed;
  }
  Outcome saved = SavePackageFile(platform.files, target, compared.read.document, &memory);
  if (!saved.ok()) {
    ReportFailure(output, saved.message, "写出 " + target + WhyNotWritten(platform, target));
    return kExitFailed;
  }
  SaveMemoryAfterWork(memory, output);
  PrintComparison(output, compared.read.document, compared.comparison);
  output.Out("已写出 " + target + "：删去过期 " +
             std::to_string(CountOf(compared.comparison, true)) + " 项，加入缺少 " +
             std::to_string(CountOf(compared.comparison, false)) + " 项" +
             (inPlace ? "；原文件保留为 " + backup : std::string()) + "。\n");
  SaySuggestions(output, suggestions, args.acceptSuggestions);
  PrintNamingProgress(output, compared.read.document);
  return compared.comparison.StaleOrMissing() ? kExitStale : kExitDone;
}

int RunLearn(const CommandArgs& args, Platform& platform, CommandOutput& output) {
  // Every file is read before the memory changes: one bad file leaves the
  // memory as it was.
  std::vector<std::vector<PackageItem>> packages;
  for (const std::string& path : args.operands) {
    std::vector<PackageItem> items;
    TextLoss loss;
    Outcome read = ReadPackageItems(PackagePortsOf(platform), path, &items, &loss);
    if (!read.ok()) {
      ReportFailure(output, read.message, "读取 " + path + WhyNotRead(platform, path));
      return kExitFailed;
    }
    ReportReadLoss(output, path, loss);
    packages.push_back(std::move(items));
  }

  TranslationMemory memory(platform.files, platform.system);
  const MemoryLocation location = MemoryLocationOf(args, platform);
  const std::string& memoryPath = location.path;
  OpenMemory(memory, location, output);
  int added = 0, replaced = 0;
  for (std::size_t i = 0; i < packages.size(); ++i) {
    for (const PackageItem& item : packages[i]) {
      // As a save remembers each row: by the short key, nothing when both
      // texts are empty.
      const std::string key = ShortName(item.key);
      if (item.name.empty() && item.description.empty()) continue;
      if (IsPlaceholderParamKey(item.key)) continue;
      int found = memory.Entries().Find(key);
      if (found < 0) {
        ++added;
      } else {
        const MemoryEntry& entry = memory.Entries().Entry(found);
        if (entry.name != item.name || entry.description != item.description) ++replaced;
      }
      memory.Remember(key, item.name, item.description);
    }
    output.Out(args.operands[i] + "：" + std::to_string(packages[i].size()) + " 项\n");
  }
  // A memory that cannot be written loses nothing when it learned nothing.
  if (!SaveMemory(memory, output) && memory.Taught()) {
    ReportFailure(output, "写出翻译记忆文件失败!",
                  "写出 " + memoryPath + WhyNotWritten(platform, memoryPath));
    return kExitFailed;
  }
  output.Out("翻译记忆 " + memoryPath + "：新增 " + std::to_string(added) + " 条，替换 " +
             std::to_string(replaced) + " 条，共 " + std::to_string(memory.Entries().Count()) +
             " 条。\n");
  return kExitDone;
}

}  // namespace ocx::cli
