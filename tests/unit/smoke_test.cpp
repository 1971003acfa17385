/*
 * Opens the wizard on a headless platform and checks its first-step caption.
 */
#include <gtest/gtest.h>
#include "app/wizard_dialog.h"
#include "platform/headless/headless_platform.h"
TEST(Smoke, Opens) {
  ocx::HeadlessPlatform p;
  ocx::WizardDialog dlg(p.platform);
  auto w = p.ui.Open(dlg);
  EXPECT_EQ(w->Caption(), "第一步：请选择欲包装的OCX组件");
}
