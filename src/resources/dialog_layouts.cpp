#include "resources/dialog_layouts.h"

#include "resources/resource_ids.h"

namespace ocx {

// The layout files hold the .rc file's styles and sizes as well; only the
// id, the kind and the caption matter here.
#define CONTROL_ENTRY(id, kind, caption, windowClass, style, x, y, width, height) \
  {id, ControlKind::kind, caption},

const std::vector<ControlLayout>& DialogLayout(int templateId) {
  static const std::vector<ControlLayout> kWizard = {
#include "resources/wizard_controls.def"
  };
  static const std::vector<ControlLayout> kItemInfo = {
#include "resources/item_info_controls.def"
  };
  static const std::vector<ControlLayout> kMemory = {
#include "resources/memory_controls.def"
  };
  static const std::vector<ControlLayout> kNameChecks = {
#include "resources/name_checks_controls.def"
  };
  static const std::vector<ControlLayout> kNone;
  if (templateId == IDD_WIZARD) return kWizard;
  if (templateId == IDD_ITEM_INFO) return kItemInfo;
  if (templateId == IDD_MEMORY) return kMemory;
  if (templateId == IDD_NAME_CHECKS) return kNameChecks;
  return kNone;
}

#undef CONTROL_ENTRY

}  // namespace ocx
