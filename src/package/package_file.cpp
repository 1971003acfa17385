// Saving the wizard's work as a package file and loading one back.
#include "app/wizard_dialog.h"
#include "package/host_lookup.h"
#include "package/package_format.h"
#include "package/text_helpers.h"

namespace ocx {

bool WizardDialog::SavePackage() {
  if (component.clsid.empty()) return true;
  FileDialogRequest request;
  request.save = true;
  request.title = "请输入欲存放到的组件包装支持库文件名：";
  request.filter = kPackageFilter;
  request.defaultExtension = "opk";
  request.initialName = packagePath;
  request.flags = kFileHideReadOnly | kFileOverwritePrompt;
  std::string path;
  if (!platform.ui.ChooseFile(request, &path)) return false;
  packagePath = path;

  std::string bytes = WritePackageText(component, table);
  for (const TranslationKind& kind : table.kinds)
    for (std::size_t row = 0; row < kind.keys.size(); ++row)
      RememberTranslation(ShortName(kind.keys[row]), kind.names[row], kind.descriptions[row]);
  // Written beside the old file and swapped in only when complete, so a
  // failure halfway never costs the user the package saved before.
  if (!platform.files.ReplaceWith(packagePath, bytes)) {
    ShowWarning("写出组件包装支持库文件失败!");
    return false;
  }
  dataModified = 0;

  std::string directory = HostLibraryDirectory(platform.registry);
  if (!directory.empty() &&
      AskQuestion(
          "    指定组件包装支持库文件已经保存成功，这是一个纯文本文件，您可以使用文本编辑器打开后"
          "根据里面的说明信息直接修改其内容。\r\n\r\n"
          "    请问您是否希望现在即将此文件复制到Tolvan系统支持库目录 " +
              directory + " 中以便让Tolvan载入使用？",
          2) == Answer::Yes) {
    InstallPackageFile(packagePath, component.clsid);
  }
  return true;
}

void WizardDialog::LoadPackage() {
  std::string path;
  if (!ChooseExistingFile("请输入欲打开的组件包装支持库文件名：", kPackageFilter, "opk", &path))
    return;
  if (!AskToSave()) return;

  loadingPackage = 1;
  component.clsid.clear();
  ResetComponent();

  PackageScanResult scan;
  std::string text;
  if (!platform.files.ReadAll(path, &text)) {
    scan.error = "读入组件包装支持库文件失败!";
  } else {
    PackageScanHooks hooks;
    hooks.checkLanguage = [this](std::string& buffer, int code, std::string* message) {
      return CheckPackageLanguage(platform.registry, platform.modules, buffer, code, message);
    };
    hooks.loadControl = [this](const std::string& clsid) { return LoadControl(clsid); };
    hooks.resetComponent = [this] { ResetComponent(); };
    scan = ScanPackage(text, component, table, hooks);
  }
  std::string().swap(text);

  if (!scan.error.empty()) {
    component.clsid.clear();
    ResetComponent();
    ShowWarning(scan.error);
  } else if (!scan.loadFailed && component.clsid.empty()) {
    ResetComponent();
    ShowWarning("指定包装文件无效!");
  }
  FillMemberPage();
  if (!component.clsid.empty()) {
    packagePath = path;
    currentStep = kDescribeComponent;
  } else {
    currentStep = kChooseControl;
  }
  ShowStep();
  loadingPackage = 0;
}

}  // namespace ocx
