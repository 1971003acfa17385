// Registering and unregistering OCX files through their own
// self-registration entry points (buttons 4 and 3 of the first step).
#include <cstdint>

#include "app/wizard_dialog.h"
#include "resources/resource_ids.h"
#include "text/gbk.h"

namespace ocx {

namespace {

// Loads the server, calls its parameterless entry point and frees it again;
// true only when all three worked and the entry point reported success.
bool RunServerEntryPoint(ModulePort& modules, const std::string& path, const std::string& name) {
  if (path.empty()) return false;
  ModuleHandle module = modules.LoadModule(path);
  if (module == 0) return false;
  HResult result = 0;
  bool called = modules.CallEntryPoint(module, name, &result);
  modules.Unload(module);
  return called && result >= 0;
}

void ShowOutcome(UiServices& ui, const std::string& text, bool success) {
  MessageRequest request;
  request.text = text;
  request.title = success ? "信息" : "错误";
  request.buttons = MessageButtons::Ok;
  request.icon = success ? MessageIcon::Information : MessageIcon::Error;
  ui.ShowMessage(request);
}

}  // namespace

void WizardDialog::RegisterControl() {
  std::string path;
  if (!ChooseExistingFile("请输入欲注册到Windows系统的OCX组件名称：",
                          "OCX组件(*.ocx;*.dll)|*.ocx;*.dll|所有文件 (*.*)|*.*||", "ocx", &path))
    return;

  if (!RunServerEntryPoint(platform.modules, path, "DllRegisterServer")) {
    ShowOutcome(platform.ui, "指定文件不是OCX组件或注册失败！", false);
    return;
  }
  ShowOutcome(platform.ui, "注册指定OCX组件成功。", true);
  RefreshCatalogue();

  for (std::size_t index = 0; index < cataloguePaths.size(); ++index) {
    if (!gbk::EqualsNoCase(cataloguePaths[index], path)) continue;
    DialogWindow& window = Window();
    for (TreeItem item = window.TreeFirstRoot(IDC_CATALOGUE); item != 0;
         item = window.TreeNext(IDC_CATALOGUE, item)) {
      if (window.TreeItemData(IDC_CATALOGUE, item) == static_cast<std::intptr_t>(index)) {
        window.TreeSelect(IDC_CATALOGUE, item);
        break;
      }
    }
    ShowCataloguePath();
    break;
  }
}

void WizardDialog::UnregisterControl() {
  DialogWindow& window = Window();
  TreeItem item = window.TreeSelection(IDC_CATALOGUE);
  if (item == 0) {
    ShowWarning("请选择欲取消注册的OCX组件！");
    return;
  }
  std::intptr_t index = window.TreeItemData(IDC_CATALOGUE, item);
  std::string path;
  if (index >= 0 && static_cast<std::size_t>(index) < cataloguePaths.size())
    path = cataloguePaths[static_cast<std::size_t>(index)];

  if (AskQuestion("您确定要取消OCX组件“" + path + "”在Windows系统中的注册登记吗？", 2) !=
      Answer::Yes)
    return;

  if (!RunServerEntryPoint(platform.modules, path, "DllUnregisterServer")) {
    ShowOutcome(platform.ui, "取消注册失败！", false);
    return;
  }
  ShowOutcome(platform.ui, "取消指定OCX组件的注册信息成功。", true);
  RefreshCatalogue();
}

}  // namespace ocx
