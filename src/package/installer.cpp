// Copying a package file into the host's support-library directory, after
// the running-host, overwrite and duplicate-control questions.
#include "package/installer.h"

#include "app/wizard_dialog.h"
#include "package/host_lookup.h"
#include "package/package_format.h"
#include "package/text_helpers.h"
#include "text/gbk.h"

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

void WizardDialog::InstallPackage() {
  std::string path;
  if (!ChooseExistingFile("请输入欲安装的组件包装支持库文件名：", kPackageFilter, "opk", &path))
    return;
  std::string clsid;
  if (!ReadPackageClsid(platform.files, path, &clsid)) {
    ShowWarning("读取指定包装支持库文件失败!");
    return;
  }
  if (clsid.empty()) {
    ShowWarning("指定包装支持库文件无效!");
    return;
  }
  InstallPackageFile(path, clsid);
}

void WizardDialog::InstallPackageFile(const std::string& path, const std::string& clsidText) {
  std::string directory = HostLibraryDirectory(platform.registry);
  if (directory.empty()) {
    ShowWarning("无法找到Tolvan的安装目录!");
    return;
  }
  if (platform.hostWindow.Find("TolvanNewFrame") &&
      AskQuestion(
          "Tolvan系统正在运行，强烈建议在安装新的支持库前先将其退出，请问您要将Tolvan系统关闭吗？",
          1) == Answer::Yes) {
    platform.hostWindow.FlashAndClose();
  }
  std::string target = directory + FileNameOf(path);
  if (FileExists(platform.files, target) &&
      AskQuestion("指定包装支持库文件已经在系统中存在，请问是否覆盖？", 2) != Answer::Yes)
    return;
  for (const std::string& name : platform.files.List(directory + "*.opk")) {
    if (name.empty() || name[0] == '.') continue;
    std::string other = directory + name;
    if (gbk::EqualsNoCase(other, target)) continue;
    std::string otherClsid;
    if (!ReadPackageClsid(platform.files, other, &otherClsid)) continue;
    if (!gbk::EqualsNoCase(otherClsid, clsidText)) continue;
    if (AskQuestion(
            "发现系统中已经存在与当前包装支持库指向同一OCX组件的支持库文件，其文件名为 " + other +
                " ，如果强行复制本文件，将会产生指向同一组件的重复包装支持库，请问您是否继续？",
            2) != Answer::Yes)
      return;
  }
  if (platform.files.Copy(path, target))
    ShowWarning("复制包装支持库成功!");
  else
    ShowWarning("复制包装支持库文件 " + path + " 到 " + target + " 失败!");
}

}  // namespace ocx
