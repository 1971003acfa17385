// list: the catalogue as the first step shows it.
#include <string>

#include "catalogue/catalogue.h"
#include "cli/command_support.h"
#include "cli/commands.h"

namespace ocx::cli {

int RunList(const CommandArgs&, Platform& platform, CommandOutput& output) {
  Catalogue catalogue = ReadCatalogueOf(platform);
  if (!catalogue.readable) {
    ReportFailure(output, "无法读取注册表中的组件列表！", "列出 HKEY_CLASSES_ROOT\\CLSID");
    return kExitFailed;
  }
  std::string text;
  for (const CatalogueEntry& entry : catalogue.entries)
    text += entry.clsid + "\t" + DisplayName(entry) + "\t" + Unquoted(entry.serverPath) + "\t" +
            ScopeName(entry.scope) + "\n";
  output.Out(text);
  return kExitDone;
}

}  // namespace ocx::cli
