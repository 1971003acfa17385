/*
 * Moves packages between disk and Document, reporting failed reads and writes, out of memory
 * included, as an Outcome with a message. Both LoadPackageFile forms end in ReadPackageFile, which
 * reads the text and gives ReadPackageText hooks for the language check and for loading the
 * control.
 */
#include "package/package_file.h"

#include <new>

#include "package/host_lookup.h"
#include "files/text_files.h"
#include "typemodel/placeholder_names.h"

namespace ocx {

PackageReadResult LoadPackageFile(const PackagePorts& ports, const std::string& path) {
  // The reader tests the item hook before calling it, so an empty one is allowed.
  return LoadPackageFile(ports, path, nullptr, nullptr, nullptr);
}

PackageReadResult LoadPackageFile(const PackagePorts& ports, const std::string& path,
                                  const NameSuggestions* suggestions,
                                  const NameSuggestions* fallback, const PackageItemHook& onItem) {
  return ReadPackageFile(
      ports, path,
      [&ports, suggestions, fallback](const std::string& clsid) {
        return LoadControl(ControlPorts{ports.controls, ports.files}, clsid, suggestions, fallback);
      },
      onItem);
}

// Out of memory on a huge file is a failed read, never the end of the program.
PackageReadResult ReadPackageFile(
    const PackagePorts& ports, const std::string& path,
    const std::function<LoadedControl(const std::string& clsid)>& loadControl,
    const PackageItemHook& onItem) try {
  std::string text;
  TextLoss loss;
  if (!ReadTextFile(ports.files, ports.system, path, &text, &loss)) {
    PackageReadResult result;
    result.outcome = Outcome::Failed("读入组件包装支持库文件失败!");
    return result;
  }
  PackageReadHooks hooks;
  // The buffer is the reader's own text, passed by reference because a code 3 check may extend it
  // and have it rewritten in place while parsing goes on.
  hooks.checkLanguage = [&ports](std::string& buffer, int code, std::string* message) {
    return CheckPackageLanguage(ports.registry, ports.modules, buffer, code, message);
  };
  hooks.loadControl = loadControl;
  hooks.onItem = onItem;
  PackageReadResult result = ReadPackageText(std::move(text), hooks);
  // ReadPackageText builds a fresh result and knows nothing of the file's encoding, so the loss
  // has to be added afterwards.
  result.loss = loss;
  return result;
} catch (const std::bad_alloc&) {
  PackageReadResult result;
  result.outcome = Outcome::Failed("读入组件包装支持库文件失败!");
  return result;
}

Outcome SavePackageFile(FileSystemPort& files, const std::string& path, const Document& document,
                        TranslationMemory* memory) try {
  // Built before the memory is touched: running out of memory here changes neither the memory nor
  // the file.
  std::string bytes = WritePackageText(document.component, document.table);
  if (memory) {
    // Counts all rows, an upper bound, since the filter below may skip some.
    std::size_t rows = 0;
    for (const TranslationKind& kind : document.table) rows += kind.RowCount();
    memory->Reserve(rows);
    // Proposed names are held back because, once remembered, they could not be told from names the
    // user confirmed.
    for (const TranslationKind& kind : document.table)
      for (const TableRow& row : kind)
        if (!row.name.empty() && !row.suggested && !IsPlaceholderParamKey(row.key))
          memory->Remember(ShortNameView(row.key), row.name, row.description);
  }
  // Written beside the old file and swapped in only when complete, so a
  // failure halfway never costs the user the package saved before.
  if (!files.ReplaceWith(path, bytes)) return Outcome::Failed("写出组件包装支持库文件失败!");
  return Outcome::Done();
} catch (const std::bad_alloc&) {
  return Outcome::Failed("写出组件包装支持库文件失败!");
}

}  // namespace ocx
