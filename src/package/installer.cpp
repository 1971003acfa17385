#include "package/installer.h"

#include <new>

#include "package/host_lookup.h"
#include "package/package_format.h"
#include "package/text_helpers.h"
#include "text/gbk.h"
#include "path/path_parts.h"

namespace ocx {

bool ReadPackageClsid(FileSystemPort& files, SystemPort& system, const std::string& path,
                      std::string* clsid) try {
  clsid->clear();
  std::string text;
  if (!ReadTextFile(files, system, path, &text)) return false;
  *clsid = PackageClassId(std::move(text));
  return true;
} catch (const std::bad_alloc&) {
  clsid->clear();
  return false;
}

// Out of memory on a huge file is a failed read, never the end of the program.
Outcome InstallPackage(const InstallPorts& ports, const std::string& path,
                       InstallQuestions& questions) try {
  std::string clsid;
  if (!ReadPackageClsid(ports.files, ports.system, path, &clsid))
    return Outcome::Failed("读取指定包装支持库文件失败!");
  if (clsid.empty()) return Outcome::Failed("指定包装支持库文件无效!");
  return InstallPackageFile(ports, path, clsid, questions);
} catch (const std::bad_alloc&) {
  return Outcome::Failed("读取指定包装支持库文件失败!");
}

Outcome InstallPackageFile(const InstallPorts& ports, const std::string& path,
                           const std::string& clsidText, InstallQuestions& questions) try {
  std::string directory = HostLibraryDirectory(ports.registry);
  if (directory.empty()) return Outcome::Failed("无法找到Tolvan的安装目录!");
  if (ports.hostWindow.Find(kHostWindowClass) && questions.CloseRunningHost() &&
      !ports.hostWindow.FlashAndClose())
    return Outcome::Failed("Tolvan系统没有关闭，安装已停止，没有复制任何文件。");
  std::string target = directory + FileNameOf(path);
  // The file may lie in the host folder already: copying it onto itself is
  // no copy, and nothing is asked about replacing it.
  const bool inPlace = ports.files.SameFile(path, target);
  if (!inPlace && FileExists(ports.files, target) && !questions.Overwrite(target))
    return Outcome::Cancelled();
  for (const std::string& name : ports.files.List(directory + "*.opk")) {
    if (name.empty() || name[0] == '.') continue;
    std::string other = directory + name;
    if (gbk::EqualsNoCase(other, target)) continue;
    std::string otherClsid;
    if (!ReadPackageClsid(ports.files, ports.system, other, &otherClsid)) continue;
    if (!gbk::EqualsNoCase(otherClsid, clsidText)) continue;
    if (!questions.AcceptDuplicate(other)) return Outcome::Cancelled();
  }
  const std::string failed = "复制包装支持库文件 " + path + " 到 " + target + " 失败!";
  if (inPlace) return Outcome::Done("复制包装支持库成功!");
  std::string bytes;
  if (!ports.files.ReadAll(path, &bytes)) return Outcome::Failed(failed);
  TextEncoding encoding = TextEncoding::Gbk;
  std::string gbk = TextAsGbk(ports.system, bytes, &encoding);
  if (encoding == TextEncoding::Gbk) {
    if (!ports.files.Copy(path, target)) return Outcome::Failed(failed);
    return Outcome::Done("复制包装支持库成功!");
  }
  if (!ports.files.ReplaceWith(target, gbk)) return Outcome::Failed(failed);
  return Outcome::Done("复制包装支持库成功!\r\n\r\n此文件原为 " +
                       std::string(encoding == TextEncoding::Utf8 ? "UTF-8" : "UTF-16") +
                       " 编码，已转换为Tolvan使用的 GBK 编码后复制。");
} catch (const std::bad_alloc&) {
  return Outcome::Failed("读取指定包装支持库文件失败!");
}

}  // namespace ocx
