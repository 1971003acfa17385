// wrap: a control loaded as the first step's Next loads it and saved as Save
// saves it with no edits.
#include <memory>
#include <vector>

#include "catalogue/catalogue.h"
#include "cli/command_support.h"
#include "cli/commands.h"
#include "naming/glossary.h"
#include "text/gbk.h"
#include "path/path_parts.h"

namespace ocx::cli {

namespace {

int UsageStop(CommandOutput& output, const std::string& text) {
  output.Err("ocxwrap: " + text);
  return kExitUsage;
}

// Where the control comes from: the registry, or a server file that is not
// registered, read and created without the registry.
enum class WrapSource { Registered, ServerFile };

struct WrapTarget {
  std::string clsid;
  std::string serverPath;
  WrapSource source = WrapSource::Registered;
};

// The one control a server file that is not registered holds, as the type
// library inside it names it.
int FindInServerFile(const std::string& operand, Platform& platform, CommandOutput& output,
                     WrapTarget* target) {
  std::vector<ServerFileClass> classes;
  if (Failed(platform.controls.ReadServerFile(operand, &classes)) || classes.empty()) {
    ReportFailure(output, "请选择欲包装的OCX组件！",
                  "生成支持库 " + operand +
                      "：本机已注册的OCX组件中没有使用此文件的，文件中也没有可读的OCX组件类型库");
    return kExitFailed;
  }
  if (classes.size() > 1) {
    std::string text = "组件文件 " + operand + " 没有注册，其中有多个OCX组件：\n";
    for (const ServerFileClass& entry : classes)
      text += "  " + entry.clsid + "\t" + entry.name + "\n";
    text +=
        "请先注册此文件（没有管理员权限时可用 ocxwrap register "
        "--user），再给出其中一个的类标识。\n";
    return UsageStop(output, text);
  }
  target->clsid = classes.front().clsid;
  target->serverPath = operand;
  target->source = WrapSource::ServerFile;
  return kExitDone;
}

// A class id as it is, or the one control a server file serves: by its
// full path, else by its file name when only one server has that name.
int FindWrapTarget(const std::string& operand, Platform& platform, CommandOutput& output,
                   WrapTarget* target) {
  ClassIdForm form = ReadClassIdOperand(operand, &target->clsid);
  if (form == ClassIdForm::Malformed && !platform.files.Exists(operand))
    return ReportUsageError(output, MalformedClassIdError(operand));
  if (form == ClassIdForm::Valid) {
    // Only this class is looked up: the whole walk would cost every wrap.
    CatalogueEntry entry;
    if (FindCatalogueEntry(CataloguePorts{platform.registry, platform.modules, platform.images},
                           target->clsid, &entry)) {
      target->clsid = entry.clsid;
      target->serverPath = Unquoted(entry.serverPath);
      return kExitDone;
    }
    // Not in the catalogue: the load says why, with the window's message.
    ServerOfClass(platform.registry, target->clsid, &target->serverPath);
    return kExitDone;
  }

  Catalogue catalogue = ReadCatalogueOf(platform);

  std::vector<const CatalogueEntry*> matches;
  for (const CatalogueEntry& entry : catalogue.entries)
    if (!entry.serverPath.empty() && gbk::EqualsNoCase(Unquoted(entry.serverPath), operand))
      matches.push_back(&entry);
  if (matches.empty()) {
    const std::string name = FileNameOf(operand);
    for (const CatalogueEntry& entry : catalogue.entries)
      if (!entry.serverPath.empty() &&
          gbk::EqualsNoCase(FileNameOf(Unquoted(entry.serverPath)), name))
        matches.push_back(&entry);
    std::vector<std::string> servers;
    for (const CatalogueEntry* entry : matches) {
      bool known = false;
      for (const std::string& server : servers)
        known |= gbk::EqualsNoCase(server, entry->serverPath);
      if (!known) servers.push_back(entry->serverPath);
    }
    if (servers.size() > 1) {
      std::string text = "有多个已注册的组件文件名为“" + name + "”，请给出完整路径：\n";
      for (const std::string& server : servers) text += "  " + Unquoted(server) + "\n";
      return UsageStop(output, text);
    }
  }
  if (matches.empty() && platform.files.Exists(operand))
    return FindInServerFile(operand, platform, output, target);
  if (matches.empty()) {
    ReportFailure(output, "请选择欲包装的OCX组件！",
                  "生成支持库 " + operand + "：本机已注册的OCX组件中没有使用此文件的");
    return kExitFailed;
  }
  if (matches.size() > 1) {
    std::string text = "组件文件 " + Unquoted(matches.front()->serverPath) +
                       " 提供多个OCX组件，请给出其中一个的类标识：\n";
    for (const CatalogueEntry* entry : matches)
      text += "  " + entry->clsid + "\t" + DisplayName(*entry) + "\n";
    return UsageStop(output, text);
  }
  target->clsid = matches.front()->clsid;
  target->serverPath = Unquoted(matches.front()->serverPath);
  return kExitDone;
}

std::string CountsText(const TranslationTable& table) {
  std::string text;
  for (int k = 0; k < kMemberKindCount; ++k) {
    const MemberKind kind = static_cast<MemberKind>(k);
    if (k > 0) text += "，";
    text +=
        std::string(MemberKindName(kind)) + " " + std::to_string(table[kind].RowCount()) + " 项";
  }
  return text;
}

}  // namespace

int RunWrap(const CommandArgs& args, Platform& platform, CommandOutput& output) {
  WrapTarget target;
  int found = FindWrapTarget(args.operands.front(), platform, output, &target);
  if (found != kExitDone) return found;

  TranslationMemory memory(platform.files, platform.system);
  OpenMemory(memory, MemoryLocationOf(args, platform), output);
  // The glossary beside the program names what the memory does not, as in the window.
  Glossary glossary(platform.files, platform.system);
  OpenGlossary(glossary, platform, output);
  // A file's own factory keeps its module loaded: it outlives the document.
  std::unique_ptr<ControlFactoryPort> fileControls;
  if (target.source == WrapSource::ServerFile) {
    fileControls = platform.controls.OpenServerFile(target.serverPath);
    if (!fileControls) {
      ReportFailure(output, "载入指定OCX组件失败！", "载入组件文件 " + target.serverPath);
      return kExitFailed;
    }
  }
  ControlFactoryPort& controls = fileControls ? *fileControls : platform.controls;
  // The package records no help file: there is none to look for.
  LoadedControl loaded = LoadControl(ControlPorts{controls, platform.files, HelpFileLookup::Skip},
                                     target.clsid, &memory, &glossary);
  if (!loaded.outcome.ok()) {
    ReportFailure(output, loaded.outcome.message,
                  "载入类标识 " + target.clsid + " 的组件" +
                      (fileControls ? "（组件文件 " + target.serverPath + "，未注册）"
                                    : WhyNotLoaded(platform, target.clsid)));
    return kExitFailed;
  }
  Document& document = loaded.document;
  const int suggestions = TakeSuggestions(args, document);

  // The name the save dialog proposes, in the current folder.
  std::string path = args.output;
  if (path.empty())
    path = ".\\" + ReplaceExtension(target.serverPath.empty() ? document.component.name
                                                              : FileNameOf(target.serverPath),
                                    "opk");
  if (!args.overwrite && platform.files.Exists(path)) return StopForExistingFile(output, path);

  Outcome saved = SavePackageFile(platform.files, path, document, &memory);
  if (!saved.ok()) {
    ReportFailure(output, saved.message, "写出 " + path + WhyNotWritten(platform, path));
    return kExitFailed;
  }
  // The window writes the memory back at exit; a command's run ends here.
  SaveMemoryAfterWork(memory, output);
  output.Out("已写出组件包装支持库 " + path + "（" + document.component.name + "  " +
             document.component.clsid + "：" + CountsText(document.table) + "）\n");
  SaySuggestions(output, suggestions, args.acceptSuggestions);
  PrintNamingProgress(output, document);
  return kExitDone;
}

}  // namespace ocx::cli
