// What the window shows while a control or a package loads: the wait
// cursor during the load, the window painted again before it, and a failed
// load's message only once the step it ends on is shown whole.
#include <gtest/gtest.h>

#include "unit/catalogue_test_support.h"
#include "unit/package_test_support.h"

namespace ocx {
namespace {

using namespace testing_support;

const char kPackage[] = "C:\\in\\dgauge.opk";
const char kStray[] = "C:\\in\\stray.opk";

// Notes the window's caption and member list at each message box.
class WatchingUi : public HeadlessUi {
 public:
  HeadlessWindow* window = nullptr;
  std::vector<std::string> captions;
  std::vector<int> listCounts;
  Answer ShowMessage(const MessageRequest& request) override {
    if (window) {
      captions.push_back(window->Caption());
      listCounts.push_back(window->ListCount(IDC_MEMBER_LIST));
    }
    return HeadlessUi::ShowMessage(request);
  }
};

class WizardLoadFeedback : public ::testing::Test {
 protected:
  HeadlessPlatform p;
  WatchingUi ui;
  Platform watched{ui,       p.system, p.controls, p.registry,  p.modules,
                   p.images, p.files,  p.shell,    p.hostWindow};
  GaugeControl gauge{p};
  WizardDialog dlg{watched};
  std::unique_ptr<HeadlessWindow> window = ui.Open(dlg);

  // Every creation of the gauge notes whether the wait cursor showed and
  // whether the window was painted after `paintsBefore`.
  int creations = 0;
  int paintsBefore = 0;
  void WatchCreation() {
    auto& factory = p.controls.factories[kGaugeClsid];
    factory = [this, create = factory](RefPtr<ControlObject>* control) {
      ++creations;
      EXPECT_TRUE(ui.waitCursor);
      EXPECT_GT(window->PaintCount(), paintsBefore);
      return create(control);
    };
    ui.window = window.get();
  }
};

TEST_F(WizardLoadFeedback, PackageLoadShowsTheWaitCursorAndAFailureOnTheFirstStep) {
  WatchCreation();
  p.files.Put(kPackage, ReadTestData("dgauge.opk"));
  paintsBefore = window->PaintCount();
  ui.QueueFile(kPackage);
  dlg.LoadPackage();
  ASSERT_EQ(dlg.Step(), WizardStep::DescribeComponent);
  EXPECT_EQ(creations, 1);
  EXPECT_FALSE(ui.waitCursor);

  // On the third step with the events listed, a package of a control that
  // is not there: its message comes over the first step, with no member of
  // the gauge left in the hidden list.
  window->Click(IDC_NEXT);
  window->SelectCombo(IDC_MEMBER_KIND, 1);
  ASSERT_GT(window->ListCount(IDC_MEMBER_LIST), 0);
  std::string stray = ReadTestData("dgauge.opk");
  std::size_t at = stray.find(kGaugeClsid);
  ASSERT_NE(at, std::string::npos);
  stray.replace(at, std::string(kGaugeClsid).size(), "{0BADC0DE-0000-4000-8000-000000000001}");
  p.files.Put(kStray, stray);
  ui.QueueFile(kStray);
  dlg.LoadPackage();
  EXPECT_EQ(dlg.Step(), WizardStep::ChooseControl);
  ASSERT_EQ(ui.captions.size(), 1u);
  EXPECT_EQ(ui.captions[0], "第一步：请选择欲包装的OCX组件");
  EXPECT_EQ(ui.listCounts[0], 0);
  EXPECT_FALSE(ui.waitCursor);
}

TEST_F(WizardLoadFeedback, ControlLoadFromTheFirstStepShowsTheWaitCursor) {
  WatchCreation();
  testing::AddControl(p.registry, kGaugeClsid, "Gauge Control", "C:\\lib\\gauge.ocx");
  dlg.RefreshCatalogue();
  window->SelectTreeItem(IDC_CATALOGUE, window->TreeFirstRoot(IDC_CATALOGUE));
  window->Click(IDC_NEXT);
  EXPECT_EQ(dlg.Step(), WizardStep::DescribeComponent);
  EXPECT_EQ(creations, 1);
  EXPECT_FALSE(ui.waitCursor);
}

}  // namespace
}  // namespace ocx
