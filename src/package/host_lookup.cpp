#include "package/host_lookup.h"

#include "path/path.h"
#include "text/gbk.h"

namespace ocx {

namespace {

// Reads a value of at most this many bytes, its NUL included.
constexpr std::size_t kMaxPathValue = 259;

bool EndsWithBackslash(const std::string& text) {
  return gbk::LastChars(text, 1) == "\\";
}

}  // namespace

std::string HostLibraryDirectory(RegistryPort& registry) {
  UniqueRegistryKey key =
      OpenKeyHeld(registry, RegistryRoot::CurrentUser, 0, "Software\\Harlun\\Tolvan\\Install");
  if (!key) return std::string();
  std::string path;
  if (!registry.QueryValue(key.get(), "Path", kMaxPathValue, &path)) return std::string();
  // An empty or relative value would make files go to (and the conversion
  // library come from) whatever folder is current: that is no host folder.
  if (!IsAbsoluteWindowsPath(path)) return std::string();
  // A double-byte character whose second byte is 0x5C is no separator.
  if (!EndsWithBackslash(path)) path += '\\';
  return path;
}

std::string HostNotFoundMessage() {
  return "无法找到Tolvan的安装目录!\r\n\r\n"
         "请先安装Tolvan；若已经安装，请运行一次Tolvan，让它记下自己的安装目录，然后再试。"
         "（本程序从注册表 HKEY_CURRENT_USER\\Software\\Harlun\\Tolvan\\Install 的 Path "
         "值读取Tolvan的支持库目录。）";
}

std::string LanguageName(int code) {
  switch (code) {
    case 1:
      return "中文(大陆)";
    case 2:
      return "英文";
    case 3:
      return "中文(港台)";
    default:
      return "未知语言";
  }
}

bool CheckPackageLanguage(RegistryPort& registry, ModulePort& modules, std::string& text, int code,
                          std::string* message) {
  if (code == 1 || code == 2) return true;
  bool converted = false;
  if (code == 3) {
    // Only ever by its full path in the host's directory: a bare name would
    // be searched for in folders the user browsed to, where any file of that
    // name would run.
    std::string directory = HostLibraryDirectory(registry);
    if (!directory.empty()) {
      if (text.empty() || text.back() != '\0') text.push_back('\0');
      UniqueModule library(modules.LoadModule(directory + "hzswap.qlb"), {&modules});
      int result = 0;
      if (library && modules.CallTextFunction(library.get(), "HzSwap", &text[0], 5, &result))
        converted = result != 0;
    }
  }
  if (converted) return true;
  if (message) {
    *message = "指定OPK文件所使用的翻译语言为“" + LanguageName(code) + "”，而当前系统仅支持“" +
               LanguageName(1) + "”语言。";
  }
  return false;
}

}  // namespace ocx
