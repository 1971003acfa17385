#include "cli/command_support.h"

#include "editing/naming_progress.h"
#include "package/installer.h"
#include "platform/registry_port.h"
#include "path/path_parts.h"

namespace ocx::cli {

MemoryLocation MemoryLocationOf(const CommandArgs& args, Platform& platform) {
  if (!args.memory.empty()) return MemoryLocation{args.memory, std::string(), false};
  return LocateMemory(platform.files, platform.system);
}

namespace {

void PrintNotices(TranslationMemory& memory, CommandOutput& output) {
  for (const std::string& notice : memory.TakeNotices()) output.Err(notice + "\n");
}

}  // namespace

void OpenMemory(TranslationMemory& memory, const MemoryLocation& location, CommandOutput& output) {
  memory.Open(location);
  if (location.moved) output.Err(MemoryMovedNotice(location) + "\n");
  PrintNotices(memory, output);
}

bool SaveMemory(TranslationMemory& memory, CommandOutput& output) {
  const bool saved = memory.Save();
  PrintNotices(memory, output);
  return saved;
}

// The save runs first and prints its notices in any case; the failure report is added only when
// the command had taught the memory something. Nothing is returned, so the caller's exit code does
// not change.
void SaveMemoryAfterWork(TranslationMemory& memory, CommandOutput& output) {
  if (!SaveMemory(memory, output) && memory.Taught())
    ReportFailure(output, "写出翻译记忆文件失败!",
                  "写出 " + memory.Path() + "，本次的翻译没有记住");
}

void ReportReadLoss(CommandOutput& output, const std::string& path, const TextLoss& loss,
                    const std::string& keptAs) {
  if (loss.replaced > 0)
    output.Err(ReplacedCharactersNotice("组件包装支持库文件", path, loss, keptAs) + "\n");
}

void OpenGlossary(Glossary& glossary, Platform& platform, CommandOutput& output) {
  for (const std::string& notice : OpenGlossaries(glossary, platform.system))
    output.Err(notice + "\n");
}

Catalogue ReadCatalogueOf(Platform& platform) {
  return ReadCatalogue(CataloguePorts{platform.registry, platform.modules, platform.images},
                       CataloguePictures::Skip);
}

std::string DisplayName(const CatalogueEntry& entry) {
  if (entry.serverPath.empty()) return entry.text;
  std::string suffix = "  (" + FileNameOf(entry.serverPath) + ")";
  if (entry.text.size() > suffix.size() &&
      entry.text.compare(entry.text.size() - suffix.size(), suffix.size(), suffix) == 0)
    return entry.text.substr(0, entry.text.size() - suffix.size());
  return entry.text;
}

namespace {

// A folder given where a file is meant would read as "not found" or as no
// reason at all.
std::string WhyAFolderIsNoFile(Platform& platform, const std::string& path) {
  return platform.files.FolderExists(path) ? "：" + path + " 是文件夹，不是文件" : std::string();
}

}  // namespace

std::string WhyNotRead(Platform& platform, const std::string& path) {
  // The file is there, so the cause lies elsewhere and nothing is added.
  if (platform.files.Exists(path)) return std::string();
  const std::string folder = WhyAFolderIsNoFile(platform, path);
  return folder.empty() ? "：找不到文件" : folder;
}

// The order goes from the plainest cause to the least: a missing folder is named before the write
// test, which would otherwise blame the folder's permissions. A bare name such as "out.opk" has no
// folder part, so the current folder is tested instead.
std::string WhyNotWritten(Platform& platform, const std::string& path) {
  const std::string isFolder = WhyAFolderIsNoFile(platform, path);
  if (!isFolder.empty()) return isFolder;
  const std::string folder = FolderOf(path);
  if (!folder.empty() && !platform.files.FolderExists(folder))
    return "：文件夹 " + folder + " 不存在";
  if (platform.files.IsReadOnly(path)) return "：文件是只读的";
  if (!platform.files.CanWriteIn(folder.empty() ? ".\\" : folder))
    return "：不能在文件夹 " + (folder.empty() ? std::string("（当前文件夹）") : folder) +
           " 中写入";
  return std::string();
}

std::string WhyNotLoaded(Platform& platform, const std::string& classId) {
  UniqueRegistryKey key =
      OpenKeyHeld(platform.registry, RegistryRoot::ClassesRoot, 0, "CLSID\\" + classId);
  // A registered class failed for some other reason, which this cannot tell.
  if (key) return std::string();
  return "：类标识 " + classId + " 没有在本机注册";
}

// Follows the order of loading: without the file there is no class id to read, and without a class
// id there is no registration to look up.
std::string WhyPackageNotLoaded(Platform& platform, const std::string& path) {
  if (!platform.files.Exists(path)) return WhyNotRead(platform, path);
  std::string clsid;
  if (!ReadPackageClsid(platform.files, platform.system, path, &clsid) || clsid.empty())
    return std::string();
  return WhyNotLoaded(platform, clsid);
}

int StopForExistingFile(CommandOutput& output, const std::string& path) {
  return StopForOption(output, "文件 " + path + " 已经存在，请问是否覆盖？", "--overwrite");
}

void PrintComparison(CommandOutput& output, const Document& document,
                     const PackageComparison& comparison) {
  output.Out(ComparisonReport(document, comparison));
}

int TakeSuggestions(const CommandArgs& args, Document& document) {
  const int suggestions = CountSuggestions(document.table);
  if (args.acceptSuggestions)
    for (MemberKind kind :
         {MemberKind::Constant, MemberKind::Property, MemberKind::Event, MemberKind::Method})
      AcceptSuggestions(document.table[kind]);
  return suggestions;
}

void SaySuggestions(CommandOutput& output, int suggestions, bool accepted) {
  if (suggestions == 0) return;
  const std::string n = std::to_string(suggestions);
  output.Out(accepted ? "术语表建议的 " + n + " 个中文名称已写入支持库，并记入翻译记忆。\n"
                      : "其中 " + n +
                            " 个中文名称是术语表的建议：已写入支持库，未记入翻译记忆"
                            "（核对无误后可加 --accept-suggestions 记入）。\n");
}

void PrintNamingProgress(CommandOutput& output, const Document& document) {
  output.Out(ProgressLine(CountNamed(document.table)) + "\n");
}

}  // namespace ocx::cli
