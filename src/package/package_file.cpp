#include "package/package_file.h"

#include "package/host_lookup.h"

namespace ocx {

PackageReadResult LoadPackageFile(const PackagePorts& ports, const std::string& path) {
  return LoadPackageFile(ports, path, nullptr, nullptr);
}

PackageReadResult LoadPackageFile(const PackagePorts& ports, const std::string& path,
                                  const NameSuggestions* suggestions,
                                  const PackageItemHook& onItem) {
  std::string text;
  if (!ports.files.ReadAll(path, &text)) {
    PackageReadResult result;
    result.outcome = Outcome::Failed("读入组件包装支持库文件失败!");
    return result;
  }
  PackageReadHooks hooks;
  hooks.checkLanguage = [&ports](std::string& buffer, int code, std::string* message) {
    return CheckPackageLanguage(ports.registry, ports.modules, buffer, code, message);
  };
  hooks.loadControl = [&ports, suggestions](const std::string& clsid) {
    return LoadControl(ControlPorts{ports.controls, ports.files}, clsid, suggestions);
  };
  hooks.onItem = onItem;
  return ReadPackageText(std::move(text), hooks);
}

Outcome SavePackageFile(FileSystemPort& files, const std::string& path, const Document& document,
                        TranslationMemory* memory) {
  std::string bytes = WritePackageText(document.component, document.table);
  if (memory) {
    for (const TranslationKind& kind : document.table)
      for (const TableRow& row : kind)
        memory->Remember(ShortName(row.key), row.name, row.description);
  }
  // Written beside the old file and swapped in only when complete, so a
  // failure halfway never costs the user the package saved before.
  if (!files.ReplaceWith(path, bytes)) return Outcome::Failed("写出组件包装支持库文件失败!");
  return Outcome::Done();
}

}  // namespace ocx
