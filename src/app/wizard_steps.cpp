#include <cstdio>

#include "app/wizard_dialog.h"
#include "resources/resource_ids.h"
#include "text/gbk.h"

namespace ocx {

namespace {

const int kChooseControlIds[] = {IDC_CATALOGUE, IDC_SERVER_PATH};
const int kDescribeComponentIds[] = {IDC_COMPONENT_NAME, IDC_LABEL_COMPONENT_NAME,
                                     IDC_LABEL_COMPONENT_DESCRIPTION, IDC_COMPONENT_DESCRIPTION,
                                     IDC_UNSUPPORTED_NOTICE};
const int kDescribeMembersIds[] = {IDC_MEMBER_KIND, IDC_LABEL_MEMBER_KIND,
                                   IDC_MEMBER_LIST_HEADING, IDC_MEMBER_LIST, IDC_ITEM_INFO,
                                   IDC_LABEL_MEMBER_NAME, IDC_MEMBER_NAME,
                                   IDC_LABEL_MEMBER_DESCRIPTION, IDC_MEMBER_DESCRIPTION,
                                   IDC_SELECT_ALL, IDC_SELECT_NONE};

template <std::size_t N>
void ShowAll(DialogWindow& window, const int (&ids)[N], bool show) {
  for (int id : ids) window.ShowControl(id, show);
}

}  // namespace

void WizardDialog::ShowStep() {
  DialogWindow& window = Window();
  ShowAll(window, kChooseControlIds, currentStep == kChooseControl);
  ShowAll(window, kDescribeComponentIds, currentStep == kDescribeComponent);
  ShowAll(window, kDescribeMembersIds, currentStep == kDescribeMembers);

  std::string caption;
  int focus = 0;
  switch (currentStep) {
    case kChooseControl:
      window.EnableControl(IDC_HELP_OR_REGISTER, true);
      window.SetText(IDC_HELP_OR_REGISTER, "注册组件(&R)");
      window.SetText(IDC_BACK_OR_UNREGISTER, "取消注册(&U)");
      window.SetText(IDC_NEXT, "下一步(&N)");
      caption = "第一步：请选择欲包装的OCX组件";
      focus = IDC_CATALOGUE;
      break;
    case kDescribeComponent: {
      window.SetText(IDC_BACK_OR_UNREGISTER, "上一步(&P)");
      window.SetText(IDC_NEXT, "下一步(&N)");
      int unsupported = table.CountState(kUnsupported);
      if (unsupported == 0) {
        window.ShowControl(IDC_UNSUPPORTED_NOTICE, false);
        window.SetText(IDC_MEMBER_LIST_HEADING, "- 所选择类型成员列表（不选中即可将其屏蔽）：");
      } else {
        char notice[128];
        std::snprintf(notice, sizeof notice, "★注意：此组件有 %d 个成员目前尚不能被支持。",
                      unsupported);
        window.SetText(IDC_UNSUPPORTED_NOTICE, notice);
        window.SetText(IDC_MEMBER_LIST_HEADING,
                       "- 所选择类型成员列表（不选中即可将其屏蔽，★表示暂时不支持）：");
      }
      window.SetText(IDC_HELP_OR_REGISTER, "组件帮助(&H)");
      caption = "第二步：请提供包装支持库的中文名称和解释信息";
      focus = IDC_COMPONENT_NAME;
      break;
    }
    default:
      window.SetText(IDC_NEXT, "保存(&S)");
      caption = "第三步：请提供组件成员的中文名称和解释信息";
      focus = IDC_MEMBER_KIND;
      break;
  }
  window.SetFocus(focus);
  window.SetCaption(caption);
  if (currentStep != kChooseControl) window.EnableControl(IDC_HELP_OR_REGISTER, !component.helpFile.empty());
}

void WizardDialog::GoNext() {
  if (currentStep == kDescribeMembers) {
    SavePackage();
    return;
  }
  if (currentStep == kChooseControl) {
    DialogWindow& window = Window();
    TreeItem item = window.TreeSelection(IDC_CATALOGUE);
    if (item == 0) {
      ShowWarning("请选择欲包装的OCX组件！");
      return;
    }
    std::intptr_t index = window.TreeItemData(IDC_CATALOGUE, item);
    if (index < 0 || static_cast<std::size_t>(index) >= catalogueClsids.size()) return;
    const std::string chosen = catalogueClsids[static_cast<std::size_t>(index)];
    if (!gbk::EqualsNoCase(chosen, component.clsid)) {
      if (!AskToSave()) return;
      component.clsid = chosen;
      if (!LoadControl(chosen)) {
        component.clsid.clear();
        ResetComponent();
        return;
      }
      packagePath = ReplaceExtension(FileNameOf(cataloguePaths[static_cast<std::size_t>(index)]), "opk");
      FillMemberPage();
    }
  }
  currentStep = currentStep + 1;
  ShowStep();
}

void WizardDialog::GoBack() {
  if (currentStep == kChooseControl) return;
  currentStep = currentStep - 1;
  ShowStep();
}

std::string FileNameOf(const std::string& path) {
  std::size_t slash = gbk::FindLast(path, '\\');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ReplaceExtension(const std::string& name, const std::string& extension) {
  std::size_t slash = gbk::FindLast(name, '\\');
  std::size_t dot = gbk::FindLast(name, '.');
  std::string result = name;
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) result.resize(dot);
  return result + "." + extension;
}

}  // namespace ocx
