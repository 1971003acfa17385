// Saving and loading package files through the wizard with the Win32 file,
// registry and module adapters: a real folder, the host's registry entry and
// the stand-in conversion library. The control comes from the headless type
// builder and the dialogs are answered by script.
#include <gtest/gtest.h>
#include <windows.h>

#include "app/wizard_dialog.h"
#include "fixtures/fixture_ids.h"
#include "fixtures/register.h"
#include "platform/win32/file_win.h"
#include "platform/win32/host_window_win.h"
#include "platform/win32/module_win.h"
#include "platform/win32/registry_win.h"
#include "wine/package_support.h"

namespace ocx {
namespace {

using namespace wine_support;
using wine_support::ReadFileBytes;
using wine_support::ScopedHostEntry;
using wine_support::ScratchFolder;
using wine_support::WriteFileBytes;

// Runs the wizard against real files, registry entries and modules while scripted dialogs stand in
// for the user. The fixture keeps two scratch folders, one for packages and one playing the host's
// folder, and builds the wizard from a Platform that mixes headless and Win32 parts. A test queues
// file names and answers first, then calls LoadPackage or SavePackage, and then reads the
// messages, the step and the document. Open replaces the wizard, so what the next one shows has to
// come from the file on disk.
class PackageWizardUnderWine : public ::testing::Test {
 protected:
  ScratchFolder work{L"ocxwrap-work"};
  ScratchFolder host{L"ocxwrap-host"};
  HeadlessPlatform p;
  Win32Files files;
  Win32Registry registry;
  Win32Modules modules;
  Win32HostWindow hostWindow;
  // Members are built in the order they are declared, so this must stay below p and the adapters
  // it is made from.
  Platform platform{p.ui,     p.system, p.controls, registry,  modules,
                    p.images, files,    p.shell,    hostWindow};
  GaugeControl gauge{p};
  std::unique_ptr<WizardDialog> dlg;
  std::unique_ptr<HeadlessWindow> window;

  void SetUp() override {
    // Set before Open, because the wizard is constructed from the platform that contains this
    // system.
    p.system.exePath = work.Gbk() + "ocxwrap.exe";
    Open();
  }
  void Open() {
    // The window was opened on the old dialog, so it goes first. In SetUp both pointers are still
    // null and this does nothing.
    window.reset();
    dlg = std::make_unique<WizardDialog>(platform);
    window = p.ui.Open(*dlg);
  }
  std::string HeadOf(const std::string& body) { return "@@ TolvanOCX组件包装支持库\r\n" + body; }
};

// The rows of the wizard's document are those of the example file.
void ExpectGaugeRows(const Document& document) {
  EXPECT_EQ(document.component.clsid, kGaugeClsid);
  EXPECT_EQ(document.component.name, kGaugeName);
  EXPECT_EQ(document.component.description, kGaugeDescription);
  int rows = 0;
  for (const GaugeRow& wanted : kGaugeRows) {
    SCOPED_TRACE(wanted.key);
    const TranslationKind& kind = document.table[wanted.kind];
    int row = kind.FindRow(wanted.key);
    // Stops before Row is called with a negative index. An ASSERT in a helper leaves only the
    // helper; the calling test runs on.
    ASSERT_GE(row, 0);
    EXPECT_EQ(kind.Row(row).name, wanted.name);
    EXPECT_EQ(kind.Row(row).description, wanted.description);
    EXPECT_EQ(kind.Row(row).state, wanted.state);
    ++rows;
  }
  // Each wanted row was found above, so equal totals rule out extra ones: the table must hold
  // exactly the five of kGaugeRows, two of them events.
  int all = 0;
  for (const TranslationKind& kind : document.table) all += kind.RowCount();
  EXPECT_EQ(all, rows);
}

TEST_F(PackageWizardUnderWine, LoadsFromAndSavesIntoARealFolder) {
  ScopedHostEntry entry(host.Wide());
  const std::string example = work.Gbk() + "example.opk";
  ASSERT_TRUE(WriteFileBytes(Widen(example), ReadTestData("dgauge.opk")));
  p.ui.QueueFile(example);
  dlg->LoadPackage();
  EXPECT_TRUE(p.ui.messages.empty());
  EXPECT_EQ(dlg->Step(), WizardStep::DescribeComponent);
  EXPECT_EQ(dlg->PackagePath(), example);
  ExpectGaugeRows(dlg->CurrentDocument());

  const std::string path = work.Gbk() + "仪表盘.opk";
  p.ui.QueueFile(path);
  // Answers are queued before the call that asks, since SavePackage puts its question while it
  // runs.
  p.ui.QueueAnswer(Answer::No);  // not into the host now
  ASSERT_TRUE(dlg->SavePackage());
  ASSERT_EQ(p.ui.messages.size(), 1u);  // the install question, naming the folder
  EXPECT_NE(p.ui.messages[0].request.text.find(host.Gbk()), std::string::npos);
  // Loading and saving without an edit must give back the example byte for byte, line ends
  // included.
  EXPECT_EQ(ReadFileBytes(Widen(path)), ReadTestData("dgauge.opk"));
  EXPECT_EQ(dlg->PackagePath(), path);
  EXPECT_FALSE(dlg->Modified());

  Open();
  // Drops the install question logged by the save, which would otherwise fail the check for no
  // messages below.
  p.ui.ClearLog();
  p.ui.QueueFile(path);
  dlg->LoadPackage();
  EXPECT_TRUE(p.ui.messages.empty());
  EXPECT_EQ(dlg->Step(), WizardStep::DescribeComponent);
  EXPECT_EQ(dlg->PackagePath(), path);
  ExpectGaugeRows(dlg->CurrentDocument());
}

TEST_F(PackageWizardUnderWine, TraditionalTextGoesThroughTheHostsConversionLibrary) {
  // The name of Style is spelled with the source side of two conversion pairs; the last check
  // expects the target side of the same two, in the same order.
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
  EXPECT_EQ(dlg->Step(), WizardStep::ChooseControl);

  // The entry already names this folder, so the copy alone turns the refusal into a load. FALSE
  // lets the copy overwrite.
  ASSERT_TRUE(CopyFileW(fixture::FixturePath(fixture::kHzSwapModule).c_str(),
                        (host.Wide() + L"hzswap.qlb").c_str(), FALSE));
  p.ui.ClearLog();
  p.ui.QueueFile(path);
  p.ui.QueueAnswer(Answer::Yes);  // it lacks the other members: open it all the same
  dlg->LoadPackage();
  ASSERT_EQ(p.ui.messages.size(), 1u);
  EXPECT_EQ(p.ui.messages[0].request.title, "询问");
  ASSERT_EQ(dlg->Step(), WizardStep::DescribeComponent);
  const TranslationKind& properties = dlg->CurrentDocument().table[MemberKind::Property];
  int row = properties.FindRow("_DGauge.Style");
  ASSERT_GE(row, 0);
  EXPECT_EQ(properties.Row(row).name,
            std::string(fixture::kHzSwapPairs[0].to) + fixture::kHzSwapPairs[1].to);
}

}  // namespace
}  // namespace ocx
