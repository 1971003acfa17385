// The wizard shell through the headless window: start-up, the step machine,
// Enter and closing, and the save prompt.
#include <gtest/gtest.h>

#include "app/wizard_dialog.h"
#include "app/wrapper_app.h"
#include "fakes/headless_platform.h"
#include "fakes/type_builder.h"
#include "resources/resource_ids.h"
#include "path/path_parts.h"

namespace ocx {
namespace {

// This id is spelled in capitals, while RegisterGauge writes the same id in lower case to the
// registry. The test that loads a package and then picks the same control depends on that
// difference.
const char kClsid[] = "{A1B2C3D4-E5F6-4A7B-8C9D-0E1F2A3B4C5D}";
const char kOtherClsid[] = "{00000000-0000-0000-0000-000000000001}";

// Each test gets its own fake platform and an open wizard on the first step. The helpers build on
// each other: EnterLoadedComponent calls RegisterGauge, which calls AddEntry, which rereads the
// catalogue.
class WizardShellTest : public ::testing::Test {
 protected:
  // The window opens before any control is registered, so a test has to add its entries afterwards
  // and have the catalogue read again.
  void SetUp() override { window = p.ui.Open(dlg); }

  // A registered control with one property, one event and one method; with
  // `unsupported`, one member of each kind the host cannot use.
  void RegisterGauge(bool unsupported = false, const std::string& helpFile = "") {
    tb.SetLibrary("GaugeLib", "", helpFile);
    if (!helpFile.empty()) p.files.Put(helpFile, "");
    TypeNode& iface = tb.Dispatch("_DGauge");
    iface.PropGet("Value", 1, VtType(VT_I4)).Method("Reset", 2);
    TypeNode& events = tb.Dispatch("_DGaugeEvents");
    events.Method("Changed", 1);
    // One property of an unusable type, one method and one event with an unusable parameter: 1 + 1
    // + 1 gives the 3 that the notice test expects.
    if (unsupported) {
      iface.PropGet("Blob", 3, VtType(VT_UNKNOWN)).Method("Raw", 4).Param("p", VtType(VT_UNKNOWN));
      events.Method("Odd", 2).Param("p", VtType(VT_UNKNOWN));
    }
    // The first interface is the default one for properties and methods; the second is flagged as
    // a source, which makes its method "Changed" an event.
    TypeNode& cls = tb.CoClass("Gauge")
                        .Implements(iface, kImplTypeDefault)
                        .Implements(events, kImplTypeDefault | kImplTypeSource);
    // Two registrations are needed: this one lets an object be created, and AddEntry below puts
    // the control into the catalogue. An id given only to AddEntry is listed but fails to load.
    tb.RegisterControl(p.controls, kClsid, "Gauge", cls);
    AddEntry("{a1b2c3d4-e5f6-4a7b-8c9d-0e1f2a3b4c5d}", "C:\\x\\gauge.ocx", "Gauge");
  }
  // A registry entry of a control; the catalogue is read again.
  void AddEntry(const std::string& clsid, const std::string& path, const std::string& text) {
    // The default value holds the display text, the Control subkey marks the class as a control,
    // and InprocServer32 names its file.
    p.registry.SetDefault(RegistryRoot::ClassesRoot, "CLSID\\" + clsid, text);
    p.registry.CreateKey(RegistryRoot::ClassesRoot, "CLSID\\" + clsid + "\\Control");
    p.registry.SetDefault(RegistryRoot::ClassesRoot, "CLSID\\" + clsid + "\\InprocServer32", path);
    // A refresh leaves the tree with nothing selected, so select an item only after the last
    // AddEntry.
    dlg.RefreshCatalogue();
  }
  // Matches by prefix, because an item's text can go on after the control's name, as in "Name
  // (file.ocx)". The first match wins, so names in one test must not begin alike; 0 means no item
  // matched.
  TreeItem ItemNamed(const std::string& text) const {
    for (TreeItem item : window->TreeItems(IDC_CATALOGUE))
      if (window->TreeItemText(IDC_CATALOGUE, item).compare(0, text.size(), text) == 0) return item;
    return 0;
  }

  // Chooses the gauge on the first step and moves on to the second.
  void EnterLoadedComponent(bool unsupported = false, const std::string& helpFile = "") {
    RegisterGauge(unsupported, helpFile);
    window->SelectTreeItem(IDC_CATALOGUE, ItemNamed("Gauge"));
    window->Click(IDC_NEXT);
    // A failed ASSERT leaves only this helper, not the test that called it, so the later checks of
    // that test still run and may fail as well.
    ASSERT_EQ(dlg.Step(), WizardStep::DescribeComponent);
    // The document takes the id as the registry spells it, in lower case, not as kClsid does.
    ASSERT_EQ(dlg.CurrentDocument().component.clsid, "{a1b2c3d4-e5f6-4a7b-8c9d-0e1f2a3b4c5d}");
  }
  // An edit the user has not saved yet.
  void Edit() {
    // Needs a loaded component. The name typed here is the one looked for later to show that the
    // edit survived.
    window->Type(IDC_COMPONENT_NAME, "仪表盘");
    ASSERT_TRUE(dlg.Modified());
  }

  // Checks the exact set: each listed id must be visible and the other step controls hidden.
  void ExpectOnlyVisible(std::initializer_list<int> ids) {
    // Only ids in this array are compared with the expected set. A control added to a step has to
    // be added here too, or its visibility goes unchecked.
    const int stepControls[] = {IDC_CATALOGUE,
                                IDC_SERVER_PATH,
                                IDC_MEMORY,
                                IDC_COMPONENT_NAME,
                                IDC_LABEL_COMPONENT_NAME,
                                IDC_LABEL_COMPONENT_DESCRIPTION,
                                IDC_COMPONENT_DESCRIPTION,
                                IDC_UNSUPPORTED_NOTICE,
                                IDC_MEMBER_KIND,
                                IDC_LABEL_MEMBER_KIND,
                                IDC_MEMBER_LIST_HEADING,
                                IDC_MEMBER_LIST,
                                IDC_ITEM_INFO,
                                IDC_LABEL_MEMBER_NAME,
                                IDC_MEMBER_NAME,
                                IDC_LABEL_MEMBER_DESCRIPTION,
                                IDC_MEMBER_DESCRIPTION,
                                IDC_SELECT_ALL,
                                IDC_SELECT_NONE,
                                IDC_COMPONENT_PROGRESS,
                                IDC_MEMBER_PROGRESS,
                                IDC_NEXT_UNNAMED};
    for (int id : stepControls) {
      bool expected = std::find(ids.begin(), ids.end(), id) != ids.end();
      EXPECT_EQ(window->IsControlVisible(id), expected) << "control " << id;
    }
    // These six buttons stay visible on every step and only change their text or enabled state, so
    // callers do not pass them.
    for (int id :
         {IDC_HELP_OR_REGISTER, IDC_LOAD, IDC_INSTALL, IDC_BACK_OR_UNREGISTER, IDC_NEXT, IDC_CLOSE})
      EXPECT_TRUE(window->IsControlVisible(id)) << id;
  }

  // Order matters: the dialog is built from p.platform, so p comes first. Destruction runs in
  // reverse, so the window goes before the dialog and the dialog before the platform.
  HeadlessPlatform p;
  TypeBuilder tb{"GaugeLib"};
  WizardDialog dlg{p.platform};
  std::unique_ptr<HeadlessWindow> window;
};

TEST_F(WizardShellTest, StartsInTheFirstStep) {
  EXPECT_EQ(window->Caption(), "第一步：请选择欲包装的OCX组件");
  // The order is fixed as property, event, method; tests that pick a kind by index, such as 1 for
  // events, rely on it.
  ASSERT_EQ(window->ComboCount(IDC_MEMBER_KIND), 3);
  EXPECT_EQ(window->ComboText(IDC_MEMBER_KIND, 0), "属性");
  EXPECT_EQ(window->ComboText(IDC_MEMBER_KIND, 1), "事件");
  EXPECT_EQ(window->ComboText(IDC_MEMBER_KIND, 2), "方法");
  EXPECT_EQ(dlg.Memory().Path(), "C:\\Program Files\\ocxwrap\\vextrin.log");
  EXPECT_EQ(window->Text(IDC_HELP_OR_REGISTER), "注册组件(&R)");
  EXPECT_EQ(window->Text(IDC_BACK_OR_UNREGISTER), "取消注册(&U)");
  EXPECT_EQ(window->Text(IDC_NEXT), "下一步(&N)");
  EXPECT_EQ(window->FocusedControl(), IDC_CATALOGUE);
  EXPECT_GE(window->PaintCount(), 1);  // painted before the registry walk
}

TEST_F(WizardShellTest, EnterNeverCloses) {
  // Enter is tried on the first step with nothing chosen, then on the second with the focus in the
  // description field.
  window->PressEnter();
  EXPECT_FALSE(window->HasEnded());
  EnterLoadedComponent();
  window->SetFocus(IDC_COMPONENT_DESCRIPTION);
  window->PressEnter();
  EXPECT_FALSE(window->HasEnded());
}

TEST_F(WizardShellTest, NextWithoutSelectionWarns) {
  EnterLoadedComponent();  // even with a component loaded
  window->Click(IDC_BACK_OR_UNREGISTER);
  dlg.RefreshCatalogue();  // the tree comes back with nothing selected
  // Drops whatever was logged on the way here, so that the count of one below belongs to this
  // click alone.
  p.ui.ClearLog();
  window->Click(IDC_NEXT);
  ASSERT_EQ(p.ui.messages.size(), 1u);
  const MessageRequest& box = p.ui.messages[0].request;
  EXPECT_EQ(box.text, "请选择欲包装的OCX组件！");
  EXPECT_EQ(box.title, "ocxwrap");
  EXPECT_EQ(box.buttons, MessageButtons::Ok);
  EXPECT_EQ(box.icon, MessageIcon::Exclamation);
  // The gauge is still loaded, yet Next goes by the selection in the tree and does not move on
  // with the old component.
  EXPECT_EQ(dlg.Step(), WizardStep::ChooseControl);
}

TEST_F(WizardShellTest, StepsShowTheirControlsCaptionsAndFocus) {
  EnterLoadedComponent();
  ExpectOnlyVisible({IDC_COMPONENT_NAME, IDC_LABEL_COMPONENT_NAME, IDC_LABEL_COMPONENT_DESCRIPTION,
                     IDC_COMPONENT_DESCRIPTION,
                     IDC_COMPONENT_PROGRESS});  // no unsupported member: no notice
  EXPECT_EQ(window->Caption(), "第二步：请提供包装支持库的中文名称和解释信息");
  EXPECT_EQ(window->Text(IDC_HELP_OR_REGISTER), "组件帮助(&H)");
  EXPECT_EQ(window->Text(IDC_BACK_OR_UNREGISTER), "上一步(&P)");
  EXPECT_EQ(window->Text(IDC_NEXT), "下一步(&N)");
  EXPECT_EQ(window->FocusedControl(), IDC_COMPONENT_NAME);
  EXPECT_FALSE(window->IsControlEnabled(IDC_HELP_OR_REGISTER));  // no help file

  window->Click(IDC_NEXT);
  EXPECT_EQ(dlg.Step(), WizardStep::DescribeMembers);
  ExpectOnlyVisible({IDC_MEMBER_KIND, IDC_LABEL_MEMBER_KIND, IDC_MEMBER_LIST_HEADING,
                     IDC_MEMBER_LIST, IDC_ITEM_INFO, IDC_LABEL_MEMBER_NAME, IDC_MEMBER_NAME,
                     IDC_LABEL_MEMBER_DESCRIPTION, IDC_MEMBER_DESCRIPTION, IDC_SELECT_ALL,
                     IDC_SELECT_NONE, IDC_MEMBER_PROGRESS, IDC_NEXT_UNNAMED});
  EXPECT_EQ(window->Caption(), "第三步：请提供组件成员的中文名称和解释信息");
  EXPECT_EQ(window->Text(IDC_NEXT), "保存(&S)");
  EXPECT_EQ(window->Text(IDC_BACK_OR_UNREGISTER), "上一步(&P)");
  EXPECT_EQ(window->FocusedControl(), IDC_MEMBER_KIND);
  EXPECT_FALSE(window->IsControlEnabled(IDC_HELP_OR_REGISTER));

  // Two clicks lead from the third step to the first. There the same button means unregister, so a
  // third click would not be a step back.
  window->Click(IDC_BACK_OR_UNREGISTER);
  window->Click(IDC_BACK_OR_UNREGISTER);
  EXPECT_EQ(dlg.Step(), WizardStep::ChooseControl);
  ExpectOnlyVisible({IDC_CATALOGUE, IDC_SERVER_PATH, IDC_MEMORY});
  // The button was disabled on the later steps for want of a help file; on the first step it
  // registers controls and must be usable again.
  EXPECT_TRUE(window->IsControlEnabled(IDC_HELP_OR_REGISTER));
  EXPECT_EQ(window->Text(IDC_HELP_OR_REGISTER), "注册组件(&R)");
  EXPECT_EQ(window->Text(IDC_BACK_OR_UNREGISTER), "取消注册(&U)");
}

TEST_F(WizardShellTest, HelpButtonFollowsTheHelpFile) {
  // RegisterGauge also puts this file into the fake file system, so the library names a help file
  // that exists.
  EnterLoadedComponent(false, "C:\\x\\gauge.hlp");
  EXPECT_TRUE(window->IsControlEnabled(IDC_HELP_OR_REGISTER));
  window->Click(IDC_NEXT);
  EXPECT_TRUE(window->IsControlEnabled(IDC_HELP_OR_REGISTER));
}

TEST_F(WizardShellTest, UnsupportedNoticeCountsEveryKind) {
  EnterLoadedComponent(/*unsupported=*/true);
  EXPECT_TRUE(window->IsControlVisible(IDC_UNSUPPORTED_NOTICE));
  EXPECT_EQ(window->Text(IDC_UNSUPPORTED_NOTICE), "★注意：此组件有 3 个成员目前尚不能被支持。");
  EXPECT_EQ(dlg.PackagePath(), "gauge.opk");  // named after the control's file
  // The heading already has its text while it is still hidden on the second step. The part about ★
  // appears only when some member is unsupported.
  EXPECT_EQ(window->Text(IDC_MEMBER_LIST_HEADING),
            "- 所选择类型成员列表（不选中即可将其屏蔽，★表示暂时不支持）：");
}

TEST_F(WizardShellTest, NoUnsupportedMembersHidesTheNotice) {
  EnterLoadedComponent();
  EXPECT_FALSE(window->IsControlVisible(IDC_UNSUPPORTED_NOTICE));
  EXPECT_EQ(window->Text(IDC_MEMBER_LIST_HEADING), "- 所选择类型成员列表（不选中即可将其屏蔽）：");
}

TEST_F(WizardShellTest, SameControlAgainKeepsEverythingWithoutAsking) {
  RegisterGauge();
  // Loaded from a package that spells the class id in capitals.
  p.files.Put("C:\\in\\g.opk",
              std::string("@@ TolvanOCX组件包装支持库\r\n@@ CLSID = ") + kClsid + "\r\n");
  p.ui.QueueFile("C:\\in\\g.opk");
  dlg.LoadPackage();
  // The document keeps the package's spelling, so the ids compared on the next load differ in case
  // only.
  ASSERT_EQ(dlg.CurrentDocument().component.clsid, kClsid);
  // With an unsaved edit, taking the gauge for another control would bring up the save prompt,
  // which the empty message list at the end rules out.
  Edit();
  window->Click(IDC_BACK_OR_UNREGISTER);
  window->SelectTreeItem(IDC_CATALOGUE, ItemNamed("Gauge"));
  window->Click(IDC_NEXT);
  EXPECT_EQ(dlg.Step(), WizardStep::DescribeComponent);
  // Still in capitals, so the document was kept: a fresh load from the catalogue would have
  // brought the lower-case id.
  EXPECT_EQ(dlg.CurrentDocument().component.clsid, kClsid);
  EXPECT_EQ(dlg.CurrentDocument().component.name, "仪表盘");
  EXPECT_TRUE(dlg.Modified());
  EXPECT_TRUE(p.ui.messages.empty());
}

TEST_F(WizardShellTest, AnotherControlAsksFirstAndCancelKeepsTheOldOne) {
  EnterLoadedComponent();
  Edit();
  window->Click(IDC_BACK_OR_UNREGISTER);
  AddEntry(kOtherClsid, "C:\\y.ocx", "Other");
  window->SelectTreeItem(IDC_CATALOGUE, ItemNamed("Other"));
  // Answers are queued before the click because the box opens and is answered while Click runs.
  p.ui.QueueAnswer(Answer::Cancel);
  window->Click(IDC_NEXT);
  ASSERT_EQ(p.ui.messages.size(), 1u);
  EXPECT_EQ(p.ui.messages[0].request.text, "当前数据已经被修改，请问是否保存？");
  EXPECT_EQ(p.ui.messages[0].request.title, "询问");
  EXPECT_EQ(p.ui.messages[0].request.buttons, MessageButtons::YesNoCancel);
  EXPECT_EQ(p.ui.messages[0].request.icon, MessageIcon::Question);
  EXPECT_EQ(dlg.Step(), WizardStep::ChooseControl);
  // Cancel must leave the step, the old document and its unsaved state as they were. The other
  // control, which cannot be created, is never tried, since one message is all that appears.
  EXPECT_EQ(dlg.CurrentDocument().component.clsid, "{a1b2c3d4-e5f6-4a7b-8c9d-0e1f2a3b4c5d}");
  EXPECT_TRUE(dlg.Modified());
}

TEST_F(WizardShellTest, AFailingLoadStaysOnTheFirstStepWithNothingOfTheOldComponent) {
  EnterLoadedComponent();
  window->Click(IDC_BACK_OR_UNREGISTER);
  // Registered, but no object can be made of it.
  AddEntry(kOtherClsid, "C:\\y.ocx", "Other");
  window->SelectTreeItem(IDC_CATALOGUE, ItemNamed("Other"));
  // Nothing was edited, so no save prompt mixes in, and the single message that follows is the
  // load failure.
  p.ui.ClearLog();
  window->Click(IDC_NEXT);

  ASSERT_EQ(p.ui.messages.size(), 1u);
  EXPECT_FALSE(p.ui.messages[0].request.text.empty());
  EXPECT_EQ(p.ui.messages[0].request.icon, MessageIcon::Exclamation);
  EXPECT_EQ(dlg.Step(), WizardStep::ChooseControl);
  // The old component is gone even though the new one failed; the wizard does not fall back to the
  // gauge.
  EXPECT_FALSE(dlg.CurrentDocument().Loaded());
  EXPECT_FALSE(dlg.Modified());
  // The pages no longer show the component that was let go.
  EXPECT_EQ(window->Text(IDC_COMPONENT_NAME), "");
  EXPECT_EQ(window->ListCount(IDC_MEMBER_LIST), 0);
  // No type object may stay referenced once the gauge is let go; the report names what is left if
  // one does.
  EXPECT_EQ(tb.Outstanding(), 0) << tb.Report();

  // The gauge loads again afterwards.
  window->SelectTreeItem(IDC_CATALOGUE, ItemNamed("Gauge"));
  window->Click(IDC_NEXT);
  EXPECT_EQ(dlg.Step(), WizardStep::DescribeComponent);
  EXPECT_TRUE(dlg.CurrentDocument().Loaded());
}

TEST_F(WizardShellTest, SaveInTheLastStepStaysThere) {
  EnterLoadedComponent();
  window->Click(IDC_NEXT);
  window->Click(IDC_NEXT);  // save, cancelled in its file dialog
  EXPECT_EQ(dlg.Step(), WizardStep::DescribeMembers);
}

TEST_F(WizardShellTest, ClosingWithoutComponentNeverAsks) {
  // Typed text alone does not count as a change worth saving while no component is loaded.
  window->Type(IDC_COMPONENT_NAME, "typed before any control");
  window->PressEscape();
  EXPECT_TRUE(window->HasEnded());
  // Escape ends the dialog with the cancel result, and the window itself is destroyed as well.
  EXPECT_EQ(window->Result(), kIdCancel);
  EXPECT_TRUE(window->IsDestroyed());
  EXPECT_TRUE(p.ui.messages.empty());
}

TEST_F(WizardShellTest, ClosingUnmodifiedComponentNeverAsks) {
  // Loading fills the name and member fields, but that must not mark the document as modified.
  EnterLoadedComponent();
  window->Click(IDC_CLOSE);
  EXPECT_TRUE(window->HasEnded());
  EXPECT_TRUE(p.ui.messages.empty());
}

TEST_F(WizardShellTest, SavePromptCancelKeepsAndNoCloses) {
  EnterLoadedComponent();
  Edit();
  p.ui.QueueAnswer(Answer::Cancel);
  window->CloseBox();
  EXPECT_FALSE(window->HasEnded());
  // The edit is still unsaved after Cancel, so the next attempt to close asks again and uses up
  // the queued No.
  EXPECT_TRUE(dlg.Modified());

  p.ui.QueueAnswer(Answer::No);
  window->Click(IDC_CLOSE);
  EXPECT_TRUE(window->HasEnded());
  EXPECT_TRUE(p.ui.fileDialogs.empty());  // no package written
}

TEST_F(WizardShellTest, SavePromptYesWithCancelledSaveKeepsTheDialogOpen) {
  EnterLoadedComponent();
  Edit();
  // Yes leads into the save. When that is cancelled the closing is dropped too, otherwise the edit
  // would be lost.
  p.ui.QueueAnswer(Answer::Yes);
  window->PressEscape();  // the save dialog is cancelled (nothing queued)
  EXPECT_FALSE(window->HasEnded());
  EXPECT_TRUE(dlg.Modified());
}

// The application object: OLE first, then the wizard, OLE released after it.
TEST(WrapperAppTest, WithoutOleSaysSoAndNeverOpensTheWizard) {
  HeadlessPlatform p;
  p.system.oleWorks = false;
  WrapperApp app(p.platform);
  // InitInstance returns false here and also after a normal run, so the message and modalRuns tell
  // the two cases apart.
  EXPECT_FALSE(app.InitInstance());
  ASSERT_EQ(p.ui.messages.size(), 1u);
  const MessageRequest& shown = p.ui.messages[0].request;
  EXPECT_EQ(shown.text, "初始化COM库失败!");
  EXPECT_EQ(shown.title, TitleOf(p.system.exePath));
  EXPECT_EQ(shown.buttons, MessageButtons::Ok);
  EXPECT_EQ(shown.icon, MessageIcon::Exclamation);
  EXPECT_EQ(p.ui.modalRuns, 0);
  // A failed start leaves nothing to release, so the count must stay at 0 and not go below it.
  EXPECT_EQ(p.system.oleInitialized, 0);

  // The same application object is run again, now with OLE working, so the first failure must
  // leave nothing behind that blocks it.
  p.system.oleWorks = true;
  p.ui.ClearLog();
  EXPECT_FALSE(app.InitInstance());  // ends when the wizard closes
  EXPECT_EQ(p.ui.modalRuns, 1);
  EXPECT_TRUE(p.ui.messages.empty());
  // Back at 0 after a full run: the initialisation was matched by a release once the wizard had
  // closed.
  EXPECT_EQ(p.system.oleInitialized, 0);
}

}  // namespace
}  // namespace ocx
