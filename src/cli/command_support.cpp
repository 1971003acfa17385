#include "cli/command_support.h"

#include "platform/registry_port.h"
#include "path/path_parts.h"

namespace ocx::cli {

namespace {

const char* const kKindNames[kMemberKindCount] = {"常量", "属性", "事件", "方法"};

}  // namespace

MemoryLocation MemoryLocationOf(const CommandArgs& args, Platform& platform) {
  if (!args.memory.empty()) return MemoryLocation{args.memory, std::string(), false};
  return LocateMemory(platform.files, platform.system);
}

void OpenMemory(TranslationMemory& memory, const MemoryLocation& location, CommandOutput& output) {
  memory.Open(location);
  if (location.moved) output.Err(MemoryMovedNotice(location) + "\n");
}

bool ServerOfClass(RegistryPort& registry, const std::string& classId, std::string* path) {
  UniqueRegistryKey key = OpenKeyHeld(registry, RegistryRoot::ClassesRoot, 0, "CLSID\\" + classId);
  if (!key) return false;
  std::string value;
  if (!registry.QueryDefaultValue(key.get(), "InprocServer32", &value)) return false;
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
    value = value.substr(1, value.size() - 2);
  if (value.empty()) return false;
  *path = value;
  return true;
}

int StopForExistingFile(CommandOutput& output, const std::string& path) {
  return StopForOption(output, "文件 " + path + " 已经存在，请问是否覆盖？", "--overwrite");
}

void PrintComparison(CommandOutput& output, const Document& document,
                     const PackageComparison& comparison) {
  output.Out("组件：" + document.component.name + "  " + document.component.clsid + "\n");
  for (int k = 0; k < kMemberKindCount; ++k) {
    const KindComparison& kind = comparison.kinds[static_cast<std::size_t>(k)];
    output.Out(std::string(kKindNames[k]) + "：文件中 " + std::to_string(kind.inFile) +
               " 项，匹配 " + std::to_string(kind.matched) + " 项，过期 " +
               std::to_string(kind.stale.size()) + " 项，缺少 " +
               std::to_string(kind.missing.size()) + " 项，无中文名 " +
               std::to_string(kind.unnamed) + " 项\n");
    for (const std::string& key : kind.stale) output.Out("  过期 " + key + "\n");
    for (const std::string& key : kind.missing) output.Out("  缺少 " + key + "\n");
  }
}

}  // namespace ocx::cli
