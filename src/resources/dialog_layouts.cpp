#include "resources/dialog_layouts.h"

#include "resources/resource_ids.h"

namespace ocx {

const std::vector<ControlLayout>& DialogLayout(int templateId) {
  static const std::vector<ControlLayout> kWizard = {
      {7005, ControlKind::Static, "组件中文名称："},
      {7006, ControlKind::Static, "中文说明信息："},
      {7007, ControlKind::Static, "成员类型："},
      {7008, ControlKind::Static, ""},
      {7011, ControlKind::Static, "成员中文名称："},
      {7015, ControlKind::Static, "该成员的中文详细说明信息："},
      {7003, ControlKind::ComboBox, ""},
      {7029, ControlKind::Button, "全部选中(&A)"},
      {7030, ControlKind::Button, "全部不选(&U)"},
      {7000, ControlKind::CheckList, ""},
      {7012, ControlKind::Edit, ""},
      {7018, ControlKind::Button, "参数中文信息...(&T)"},
      {7016, ControlKind::MultiLineEdit, ""},
      {7017, ControlKind::Tree, ""},
      {7001, ControlKind::Edit, ""},
      {7002, ControlKind::MultiLineEdit, ""},
      {4, ControlKind::Button, "注册组件(&R)"},
      {7024, ControlKind::Button, "载入(&L)"},
      {7026, ControlKind::Button, "安装(&I)"},
      {3, ControlKind::Button, "取消注册(&U)"},
      {7023, ControlKind::Button, "下一步(&N)"},
      {2, ControlKind::Button, "关闭(&C)"},
      {7025, ControlKind::Static, "正在获取组件列表，请稍候......"},
      {7019, ControlKind::Static, ""},
      {7031, ControlKind::Static, ""},
  };
  static const std::vector<ControlLayout> kItemInfo = {
      {7009, ControlKind::Static, "#"},
      {7015, ControlKind::Static, "该参数的中文详细说明信息:"},
      {7011, ControlKind::Static, "#"},
      {7010, ControlKind::ListBox, ""},
      {7021, ControlKind::Edit, ""},
      {7022, ControlKind::MultiLineEdit, ""},
      {7024, ControlKind::Button, "确认(&O)"},
      {2, ControlKind::Button, "取消(&C)"},
  };
  static const std::vector<ControlLayout> kNone;
  if (templateId == IDD_WIZARD) return kWizard;
  if (templateId == IDD_ITEM_INFO) return kItemInfo;
  return kNone;
}

}  // namespace ocx
