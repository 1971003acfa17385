// Saving and loading package files through the wizard with the Win32 file,
// registry and module adapters: a real folder, the host's registry entry and
// the stand-in conversion library. The control comes from the headless type
// builder and the dialogs are answered by script.
#include <gtest/gtest.h>
#include <windows.h>

#include "fixtures/fixture_ids.h"
#include "fixtures/register.h"
#include "platform/win32/file_win.h"
#include "platform/win32/host_window_win.h"
#include "platform/win32/module_win.h"
#include "platform/win32/registry_win.h"
#include "unit/package_test_support.h"
#include "wine/package_support.h"

namespace ocx {
namespace {

using namespace testing_support;
using wine_support::ReadFileBytes;
using wine_support::ScopedHostEntry;
using wine_support::ScratchFolder;
using wine_support::WriteFileBytes;

class PackageWizardUnderWine : public ::testing::Test {
 protected:
  ScratchFolder work{L"ocxwrap-work"};
  ScratchFolder host{L"ocxwrap-host"};
  HeadlessPlatform p;
  Win32Files files;
  Win32Registry registry;
  Win32Modules modules;
  Win32HostWindow hostWindow;
  Platform platform{p.ui,     p.system, p.controls, registry,  modules,
                    p.images, files,    p.shell,    hostWindow};
  GaugeControl gauge{p};
  std::unique_ptr<WizardDialog> dlg;
  std::unique_ptr<HeadlessWindow> window;

  void SetUp() override {
    p.system.exePath = work.Gbk() + "ocxwrap.exe";
    Open();
  }
  void Open() {
    window.reset();
    dlg = std::make_unique<WizardDialog>(platform);
    window = p.ui.Open(*dlg);
  }
  std::string HeadOf(const std::string& body) { return "@@ TolvanOCX组件包装支持库\r\n" + body; }
};

TEST_F(PackageWizardUnderWine, SavesIntoARealFolderAndLoadsItBack) {
  ScopedHostEntry entry(host.Wide());
  dlg->component.clsid = kGaugeClsid;
  ASSERT_TRUE(dlg->LoadControl(kGaugeClsid));
  ComponentInfo wanted;
  TranslationTable rows;
  FillGaugeRecords(&wanted, &rows);
  dlg->component.name = wanted.name;
  dlg->component.description = wanted.description;
  for (int k = 0; k < kMemberKindCount; ++k) {
    TranslationKind& to = dlg->table.kinds[k];
    ASSERT_EQ(to.keys, rows.kinds[k].keys);
    to.names = rows.kinds[k].names;
    to.descriptions = rows.kinds[k].descriptions;
    to.states = rows.kinds[k].states;
  }
  const std::string path = work.Gbk() + "仪表盘.opk";
  p.ui.QueueFile(path);
  p.ui.QueueAnswer(Answer::No);  // not into the host now
  ASSERT_TRUE(dlg->SavePackage());
  ASSERT_EQ(p.ui.messages.size(), 1u);  // the install question, naming the folder
  EXPECT_NE(p.ui.messages[0].request.text.find(host.Gbk()), std::string::npos);
  EXPECT_EQ(ReadFileBytes(Widen(path)), ReadTestData("dgauge.opk"));

  Open();
  p.ui.ClearLog();
  p.ui.QueueFile(path);
  dlg->LoadPackage();
  EXPECT_TRUE(p.ui.messages.empty());
  EXPECT_EQ(dlg->currentStep, kDescribeComponent);
  EXPECT_EQ(dlg->packagePath, path);
  EXPECT_EQ(dlg->component.name, wanted.name);
  for (int k = 0; k < kMemberKindCount; ++k) {
    EXPECT_EQ(dlg->table.kinds[k].names, rows.kinds[k].names);
    EXPECT_EQ(dlg->table.kinds[k].states, rows.kinds[k].states);
  }
}

TEST_F(PackageWizardUnderWine, TraditionalTextGoesThroughTheHostsConversionLibrary) {
  const std::string body = std::string("@@ LANG = 3\r\n@@ CLSID = ") + kGaugeClsid +
                           "\r\n@@ 属性\r\n##1 _DGauge.Style = " + fixture::kHzSwapPairs[0].from +
                           fixture::kHzSwapPairs[1].from + "\r\n";
  const std::string path = work.Gbk() + "big5.opk";
  ASSERT_TRUE(WriteFileBytes(Widen(path), HeadOf(body)));

  // Without the library in the host's folder: refused.
  ScopedHostEntry entry(host.Wide());
  p.ui.QueueFile(path);
  dlg->LoadPackage();
  ASSERT_EQ(p.ui.MessageTexts().size(), 1u);
  EXPECT_NE(p.ui.MessageTexts()[0].find("中文(港台)"), std::string::npos);
  EXPECT_EQ(dlg->currentStep, kChooseControl);

  ASSERT_TRUE(CopyFileW(fixture::FixturePath(fixture::kHzSwapModule).c_str(),
                        (host.Wide() + L"hzswap.qlb").c_str(), FALSE));
  p.ui.ClearLog();
  p.ui.QueueFile(path);
  dlg->LoadPackage();
  EXPECT_TRUE(p.ui.messages.empty());
  ASSERT_EQ(dlg->currentStep, kDescribeComponent);
  int row = RowOf(dlg->table, MemberKind::Property, "_DGauge.Style");
  ASSERT_GE(row, 0);
  EXPECT_EQ(dlg->table[MemberKind::Property].names[static_cast<std::size_t>(row)],
            std::string(fixture::kHzSwapPairs[0].to) + fixture::kHzSwapPairs[1].to);
}

}  // namespace
}  // namespace ocx
