#include "package/installer.h"

#include "package/host_lookup.h"
#include "package/text_helpers.h"
#include "text/gbk.h"
#include "text/paths.h"

namespace ocx {

bool ReadPackageClsid(FileSystemPort& files, const std::string& path, std::string* clsid) {
  clsid->clear();
  std::string text;
  if (!files.ReadAll(path, &text)) return false;
  TerminateText(text);
  std::size_t found = text.find("\n@@ CLSID");
  if (found != std::string::npos) *clsid = SplitAssignment(text, found + 3).value;
  return true;
}

Outcome InstallPackage(const InstallPorts& ports, const std::string& path,
                       InstallQuestions& questions) {
  std::string clsid;
  if (!ReadPackageClsid(ports.files, path, &clsid))
    return Outcome::Failed("读取指定包装支持库文件失败!");
  if (clsid.empty()) return Outcome::Failed("指定包装支持库文件无效!");
  return InstallPackageFile(ports, path, clsid, questions);
}

Outcome InstallPackageFile(const InstallPorts& ports, const std::string& path,
                           const std::string& clsidText, InstallQuestions& questions) {
  std::string directory = HostLibraryDirectory(ports.registry);
  if (directory.empty()) return Outcome::Failed("无法找到Tolvan的安装目录!");
  if (ports.hostWindow.Find(kHostWindowClass) && questions.CloseRunningHost())
    ports.hostWindow.FlashAndClose();
  std::string target = directory + FileNameOf(path);
  if (FileExists(ports.files, target) && !questions.Overwrite(target)) return Outcome::Cancelled();
  for (const std::string& name : ports.files.List(directory + "*.opk")) {
    if (name.empty() || name[0] == '.') continue;
    std::string other = directory + name;
    if (gbk::EqualsNoCase(other, target)) continue;
    std::string otherClsid;
    if (!ReadPackageClsid(ports.files, other, &otherClsid)) continue;
    if (!gbk::EqualsNoCase(otherClsid, clsidText)) continue;
    if (!questions.AcceptDuplicate(other)) return Outcome::Cancelled();
  }
  if (!ports.files.Copy(path, target))
    return Outcome::Failed("复制包装支持库文件 " + path + " 到 " + target + " 失败!");
  return Outcome::Done("复制包装支持库成功!");
}

}  // namespace ocx
