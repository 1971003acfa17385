// list and wrap: the catalogue as the first step shows it, and a control
// loaded as its Next loads it and saved as Save saves it with no edits.
#include <vector>

#include "catalogue/catalogue.h"
#include "cli/command_support.h"
#include "cli/commands.h"
#include "package/glossary.h"
#include "text/gbk.h"
#include "text/paths.h"

namespace ocx::cli {

namespace {

// The console shows no pictures: reading them would cost every command.
Catalogue ReadCatalogueOf(Platform& platform) {
  return ReadCatalogue(CataloguePorts{platform.registry, platform.modules, platform.images},
                       CataloguePictures::Skip);
}

// The catalogue's text without the "  (file.ocx)" it appends, so that the
// columns of `list` cut cleanly.
std::string DisplayName(const CatalogueEntry& entry) {
  if (entry.serverPath.empty()) return entry.text;
  std::string suffix = "  (" + FileNameOf(entry.serverPath) + ")";
  if (entry.text.size() > suffix.size() &&
      entry.text.compare(entry.text.size() - suffix.size(), suffix.size(), suffix) == 0)
    return entry.text.substr(0, entry.text.size() - suffix.size());
  return entry.text;
}

std::string Unquoted(std::string path) {
  if (path.size() >= 2 && path.front() == '"' && path.back() == '"')
    path = path.substr(1, path.size() - 2);
  return path;
}

int UsageStop(CommandOutput& output, const std::string& text) {
  output.Err("ocxwrap: " + text);
  return kExitUsage;
}

struct WrapTarget {
  std::string clsid;
  std::string serverPath;
};

// A class id as it is, or the one control a server file serves: by its
// full path, else by its file name when only one server has that name.
int FindWrapTarget(const std::string& operand, Platform& platform, CommandOutput& output,
                   WrapTarget* target) {
  if (ParseClassId(operand, &target->clsid)) {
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
  const char* const names[kMemberKindCount] = {"常量", "属性", "事件", "方法"};
  std::string text;
  for (int k = 0; k < kMemberKindCount; ++k) {
    if (k > 0) text += "，";
    text += std::string(names[k]) + " " +
            std::to_string(table[static_cast<MemberKind>(k)].RowCount()) + " 项";
  }
  return text;
}

}  // namespace

int RunList(const CommandArgs&, Platform& platform, CommandOutput& output) {
  Catalogue catalogue = ReadCatalogueOf(platform);
  if (!catalogue.readable) {
    ReportFailure(output, "无法读取注册表中的组件列表！", "列出 HKEY_CLASSES_ROOT\\CLSID");
    return kExitFailed;
  }
  std::string text;
  for (const CatalogueEntry& entry : catalogue.entries)
    text += entry.clsid + "\t" + DisplayName(entry) + "\t" + Unquoted(entry.serverPath) + "\n";
  output.Out(text);
  return kExitDone;
}

int RunWrap(const CommandArgs& args, Platform& platform, CommandOutput& output) {
  WrapTarget target;
  int found = FindWrapTarget(args.operands.front(), platform, output, &target);
  if (found != kExitDone) return found;

  TranslationMemory memory(platform.files, platform.system);
  OpenMemory(memory, MemoryLocationOf(args, platform), output);
  // The glossary beside the program names what the memory does not, as in the window.
  Glossary glossary(platform.files, platform.system);
  glossary.Open(FolderOf(platform.system.ExecutablePath()) + kGlossaryFileName);
  LoadedControl loaded = LoadControl(ControlPorts{platform.controls, platform.files}, target.clsid,
                                     &memory, &glossary);
  if (!loaded.outcome.ok()) {
    ReportFailure(output, loaded.outcome.message, "载入类标识 " + target.clsid + " 的组件");
    return kExitFailed;
  }
  const Document& document = loaded.document;

  // The name the save dialog proposes, in the current folder.
  std::string path = args.output;
  if (path.empty())
    path = ".\\" + ReplaceExtension(target.serverPath.empty() ? document.component.name
                                                              : FileNameOf(target.serverPath),
                                    "opk");
  if (!args.overwrite && platform.files.Exists(path)) return StopForExistingFile(output, path);

  Outcome saved = SavePackageFile(platform.files, path, document, &memory);
  if (!saved.ok()) {
    ReportFailure(output, saved.message, "写出 " + path);
    return kExitFailed;
  }
  // The window writes the memory back at exit; a command's run ends here.
  memory.Save();
  output.Out("已写出组件包装支持库 " + path + "（" + document.component.name + "  " +
             document.component.clsid + "：" + CountsText(document.table) + "）\n");
  return kExitDone;
}

}  // namespace ocx::cli
