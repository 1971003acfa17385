// Registering and unregistering servers: what running their entry points
// gives (RegisterServer, UnregisterServer), and how the wizard asks, tells
// and rebuilds its tree; the component's help file.
#include <gtest/gtest.h>

#include <functional>

#include "catalogue/catalogue.h"
#include "catalogue_test_support.h"
#include "fakes/type_builder.h"

namespace ocx::testing {
namespace {

// A plain failure, not a refusal for lack of rights. In the wizard tests below it gives the error
// message at once, while the access-denied code further down first brings the offer to register
// for the user.
constexpr HResult kFail = static_cast<HResult>(0x80004005u);
// Shared by the entry point that writes the class, the one that removes it and the tests that look
// for its key.
const std::string kNewClsid = "{00000000-0000-0000-0000-0000000000AA}";

// Each test starts with an open window and two listed controls, "Old Control  (old.ocx)" and
// "Remote", which is why a successful registration is expected to give three. The window is
// declared last and so is destroyed before the dialog and the platform it uses.
class CatalogueRegistration : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only the registry knows this server. No module exists at its path until a test adds one, so
    // running its entry points would fail at loading.
    AddControl(p.registry, "{00000000-0000-0000-0000-000000000001}", "Old Control",
               "C:\\Ctl\\old.ocx");
    // A control with only an out-of-process server: it is listed, but its server path is empty.
    p.registry.SetDefault(kCr, "CLSID\\{00000000-0000-0000-0000-000000000002}", "Remote");
    p.registry.CreateKey(kCr, "CLSID\\{00000000-0000-0000-0000-000000000002}\\Control");
    p.registry.CreateKey(kCr, "CLSID\\{00000000-0000-0000-0000-000000000002}\\LocalServer32");
    // Opened last, because opening reads the registry entries written above.
    window = p.ui.Open(dlg);
  }
  // A server module whose DllRegisterServer writes its class under `written`
  // and whose DllUnregisterServer removes it again.
  void AddServer(const std::string& path, const std::string& written) {
    HeadlessModules::Module& module = p.modules.Add(path);
    // The entry point is stored and runs later, on a click, so it holds its own copy of the path
    // and not a reference to the parameter.
    module.entryPoints["DllRegisterServer"] = [this, written] {
      AddControl(p.registry, kNewClsid, "New Control", written);
      return kOk;
    };
    module.entryPoints["DllUnregisterServer"] = [this] {
      p.registry.DeleteTree(kCr, "CLSID\\" + kNewClsid);
      return kOk;
    };
  }
  // The log must not be empty, since back() on an empty vector is undefined. Tests check the
  // number of messages first where it is in doubt.
  const HeadlessUi::Message& LastMessage() { return p.ui.messages.back(); }

  HeadlessPlatform p;
  WizardDialog dlg{p.platform};
  std::unique_ptr<HeadlessWindow> window;
};

TEST_F(CatalogueRegistration, RegisteringRebuildsAndSelectsTheNewControl) {
  // The file chosen and the path the server writes differ only in letter case. The new control is
  // still found and selected, so the comparison ignores case, while the tree and the path field
  // show the registered spelling.
  AddServer("C:\\New\\new.ocx", "c:\\new\\NEW.OCX");  // registered as the server writes it
  // Queued before the click, because the file dialog is asked for and answered within it.
  p.ui.QueueFile("C:\\New\\new.ocx");
  window->Click(IDC_HELP_OR_REGISTER);

  ASSERT_EQ(p.ui.fileDialogs.size(), 1u);
  const FileDialogRequest& request = p.ui.fileDialogs[0];
  EXPECT_FALSE(request.save);
  EXPECT_EQ(request.title, "请输入欲注册到Windows系统的OCX组件名称：");
  EXPECT_EQ(request.filter, "OCX组件(*.ocx;*.dll)|*.ocx;*.dll|所有文件 (*.*)|*.*||");
  EXPECT_EQ(request.defaultExtension, "ocx");
  EXPECT_EQ(request.initialName, "");
  EXPECT_EQ(request.flags, static_cast<unsigned>(kFileMustExist));

  // Just the outcome: a registration that works at the first attempt asks nothing.
  ASSERT_EQ(p.ui.messages.size(), 1u);
  EXPECT_EQ(LastMessage().request.text, "注册指定OCX组件成功。");
  EXPECT_EQ(LastMessage().request.title, "信息");
  EXPECT_EQ(LastMessage().request.icon, MessageIcon::Information);
  EXPECT_EQ(LastMessage().request.buttons, MessageButtons::Ok);

  TreeItem selected = window->TreeSelection(IDC_CATALOGUE);
  ASSERT_NE(selected, 0u);
  EXPECT_EQ(window->TreeItemText(IDC_CATALOGUE, selected), "New Control  (NEW.OCX)");
  EXPECT_EQ(window->Text(IDC_SERVER_PATH), "c:\\new\\NEW.OCX");
  EXPECT_EQ(TreeTexts(*window).size(), 3u);
  // The server is unloaded once its entry point has returned.
  EXPECT_EQ(p.modules.OpenModules(), 0);
}

TEST_F(CatalogueRegistration, ServerRegisteredUnderAnotherPathIsListedButNotSelected) {
  // Both paths end in new.ocx, so a comparison by file name alone would wrongly select the entry.
  // The whole path has to match; otherwise the control is listed and nothing is selected.
  AddServer("C:\\New\\new.ocx", "C:\\Elsewhere\\new.ocx");
  p.ui.QueueFile("C:\\New\\new.ocx");
  window->Click(IDC_HELP_OR_REGISTER);
  EXPECT_EQ(TreeTexts(*window).size(), 3u);
  EXPECT_EQ(window->TreeSelection(IDC_CATALOGUE), 0u);
  EXPECT_EQ(window->Text(IDC_SERVER_PATH), "");
}

// Each way a registration fails is RegisterServerTest's; the wizard shows
// any of them alike.
TEST_F(CatalogueRegistration, FailedRegistrationLeavesTheCatalogueUntouched) {
  p.modules.Add("C:\\Bad\\fails.dll").entryPoints["DllRegisterServer"] = [] { return kFail; };
  // A selection is made first so that the test can tell whether the failed registration keeps it.
  window->SelectTreeItem(IDC_CATALOGUE, window->TreeFirstRoot(IDC_CATALOGUE));
  std::vector<TreeItem> items = window->TreeItems(IDC_CATALOGUE);
  ImageListHandle images = dlg.CatalogueEntries().images.get();
  p.ui.ClearLog();
  p.ui.QueueFile(std::string("C:\\Bad\\fails.dll"));
  window->Click(IDC_HELP_OR_REGISTER);

  ASSERT_EQ(p.ui.messages.size(), 1u);
  EXPECT_EQ(LastMessage().request.text, "指定文件不是OCX组件或注册失败！");
  EXPECT_EQ(LastMessage().request.title, "错误");
  EXPECT_EQ(LastMessage().request.icon, MessageIcon::Error);
  // These are item handles, not texts. Equal handles show that the tree was left as it was, where
  // a rebuilt tree with the same texts would not be good enough; the image list below is compared
  // for the same reason.
  EXPECT_EQ(window->TreeItems(IDC_CATALOGUE), items);
  EXPECT_EQ(window->TreeSelection(IDC_CATALOGUE), items[0]);
  EXPECT_EQ(dlg.CatalogueEntries().images.get(), images);
  EXPECT_EQ(p.modules.OpenModules(), 0);
}

TEST_F(CatalogueRegistration, CancellingTheFileDialogDoesNothing) {
  // With no file queued the dialog counts as cancelled. No server may be loaded then.
  window->Click(IDC_HELP_OR_REGISTER);
  EXPECT_EQ(p.ui.fileDialogs.size(), 1u);
  EXPECT_TRUE(p.ui.messages.empty());
  EXPECT_EQ(p.modules.codeLoads, 0);
}

TEST_F(CatalogueRegistration, UnregisterAsksFirstAndRemovesTheControl) {
  AddServer("C:\\New\\new.ocx", "C:\\New\\new.ocx");
  p.ui.QueueFile("C:\\New\\new.ocx");
  // Registering through the wizard leaves the new control selected, and the selected control is
  // the one the unregister button acts on. Clearing the log afterwards makes the message counts
  // below start from zero.
  window->Click(IDC_HELP_OR_REGISTER);
  p.ui.ClearLog();

  // No: nothing happens beyond the question.
  p.ui.QueueAnswer(Answer::No);
  window->Click(IDC_BACK_OR_UNREGISTER);
  ASSERT_EQ(p.ui.messages.size(), 1u);
  const MessageRequest& question = p.ui.messages[0].request;
  EXPECT_EQ(question.text, "您确定要取消OCX组件“C:\\New\\new.ocx”在Windows系统中的注册登记吗？");
  EXPECT_EQ(question.title, "询问");
  EXPECT_EQ(question.buttons, MessageButtons::YesNo);
  EXPECT_EQ(question.icon, MessageIcon::Question);
  // The second of the two buttons is No, so pressing Enter without reading does not remove the
  // registration.
  EXPECT_EQ(question.defaultButton, 2);
  EXPECT_EQ(p.modules.codeLoads, 1);  // the registration only
  EXPECT_EQ(TreeTexts(*window).size(), 3u);

  p.ui.QueueAnswer(Answer::Yes);
  window->Click(IDC_BACK_OR_UNREGISTER);
  // The log was not cleared after the refusal: the first question, the second question and the
  // outcome make three.
  ASSERT_EQ(p.ui.messages.size(), 3u);
  EXPECT_EQ(LastMessage().request.text, "取消指定OCX组件的注册信息成功。");
  EXPECT_EQ(LastMessage().request.title, "信息");
  EXPECT_EQ(LastMessage().request.icon, MessageIcon::Information);
  // Back to the two controls of the fixture. The control that was selected no longer exists, so
  // nothing is selected after the rebuild.
  EXPECT_EQ(TreeTexts(*window), (std::vector<std::string>{"Old Control  (old.ocx)", "Remote"}));
  EXPECT_EQ(window->TreeSelection(IDC_CATALOGUE), 0u);
  EXPECT_EQ(p.modules.OpenModules(), 0);
}

TEST_F(CatalogueRegistration, UnregisterFailuresKeepTheCatalogue) {
  // Gives the old control's path a module that loads and then fails, so the two cases fail at
  // different points: one in the entry point, the other for want of a server to load.
  p.modules.Add("C:\\Ctl\\old.ocx").entryPoints["DllUnregisterServer"] = [] { return kFail; };
  struct Case {
    const char* item;
    std::string expectedPath;
  };
  for (const Case& c : {Case{"Old Control  (old.ocx)", "C:\\Ctl\\old.ocx"},
                        Case{"Remote", ""}}) {  // no in-process server: nothing to load
    SCOPED_TRACE(c.item);
    window->SelectTreeItem(IDC_CATALOGUE, FindItem(*window, c.item));
    std::vector<TreeItem> items = window->TreeItems(IDC_CATALOGUE);
    p.ui.ClearLog();
    p.ui.QueueAnswer(Answer::Yes);
    window->Click(IDC_BACK_OR_UNREGISTER);
    // The question and the failure. The question is asked even for "Remote", where the path
    // between the quotation marks is empty.
    ASSERT_EQ(p.ui.messages.size(), 2u);
    EXPECT_EQ(p.ui.messages[0].request.text,
              "您确定要取消OCX组件“" + c.expectedPath + "”在Windows系统中的注册登记吗？");
    EXPECT_EQ(LastMessage().request.text, "取消注册失败！");
    EXPECT_EQ(LastMessage().request.title, "错误");
    EXPECT_EQ(LastMessage().request.icon, MessageIcon::Error);
    // The handles were taken after the selection and must be unchanged, so a failed unregistration
    // does not rebuild the tree.
    EXPECT_EQ(window->TreeItems(IDC_CATALOGUE), items);
  }
  EXPECT_EQ(p.modules.OpenModules(), 0);
}

// A class list that cannot be opened after a registration or an
// unregistration keeps the list the user had, selection and all; only at
// start-up does the tree stay empty with its warning.
TEST_F(CatalogueRegistration, AClassListUnreadableAfterRegisteringKeepsTheListTheUserHad) {
  const std::vector<std::string> before = TreeTexts(*window);
  ASSERT_EQ(before.size(), 2u);
  window->SelectTreeItem(IDC_CATALOGUE, window->TreeFirstRoot(IDC_CATALOGUE));
  const std::string path = window->Text(IDC_SERVER_PATH);
  AddServer("C:\\New\\new.ocx", "C:\\New\\new.ocx");
  // Reports success but removes nothing, so the old control's key stays in the registry
  // throughout.
  p.modules.Add("C:\\Ctl\\old.ocx").entryPoints["DllUnregisterServer"] = [] { return kOk; };
  // From here on both entry points still succeed and only reading the list back fails.
  p.registry.SetUnopenable(kCr, "CLSID");
  // The order matters: unregistering acts on the old control, which is still selected only because
  // the failed reading after the registration kept the selection.
  struct Case {
    const char* what;
    std::function<void()> act;
  } cases[] = {
      {"register",
       [&] {
         p.ui.QueueFile("C:\\New\\new.ocx");
         window->Click(IDC_HELP_OR_REGISTER);
       }},
      {"unregister",
       [&] {
         p.ui.QueueAnswer(Answer::Yes);
         window->Click(IDC_BACK_OR_UNREGISTER);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    p.ui.ClearLog();
    c.act();
    // The server has written its class by now, but the tree still shows the two controls from
    // before because the new list could not be read.
    EXPECT_EQ(TreeTexts(*window), before);
    EXPECT_EQ(dlg.CatalogueEntries().entries.size(), 2u);
    EXPECT_NE(window->TreeSelection(IDC_CATALOGUE), 0u);
    EXPECT_EQ(window->Text(IDC_SERVER_PATH), path);
    EXPECT_TRUE(window->IsControlVisible(IDC_CATALOGUE));
    EXPECT_FALSE(window->IsControlVisible(IDC_WAITING));
    EXPECT_FALSE(p.ui.waitCursor);
    ASSERT_FALSE(p.ui.messages.empty());
    // "register" starts with r and logs only its outcome; "unregister" logs its question as well.
    EXPECT_EQ(p.ui.messages.size(), c.what[0] == 'r' ? 1u : 2u);  // the outcome, nothing more
    EXPECT_NE(LastMessage().request.text, "无法读取系统中已注册的组件列表!");
  }
}

TEST_F(CatalogueRegistration, UnregisterWithoutSelectionWarns) {
  window->Click(IDC_BACK_OR_UNREGISTER);
  // The warning comes instead of the question, as there is no control to ask about.
  ASSERT_EQ(p.ui.messages.size(), 1u);
  EXPECT_EQ(LastMessage().request.text, "请选择欲取消注册的OCX组件！");
  EXPECT_EQ(LastMessage().request.title, "ocxwrap");
  EXPECT_EQ(LastMessage().request.icon, MessageIcon::Exclamation);
}

// --- running a server's entry points, without the window ---

TEST(RegisterServerTest, EachFailureSaysWhereItStopped) {
  HeadlessModules modules;
  HeadlessRegistry registry;
  // A module without any entry points: it loads, but the lookup of the function fails. The .txt
  // path in the cases below is not added at all, so it already fails at loading, as does the empty
  // path.
  modules.Add("C:\\Bad\\noexport.dll");
  modules.Add("C:\\Bad\\fails.dll").entryPoints["DllRegisterServer"] = [] { return kFail; };
  using Step = ServerCallDetail::Step;
  struct Case {
    const char* path;
    Step failedAt;
  };
  for (const Case& c :
       {Case{"C:\\Bad\\notamodule.txt", Step::Load}, Case{"C:\\Bad\\noexport.dll", Step::Export},
        Case{"C:\\Bad\\fails.dll", Step::Result}, Case{"", Step::Load}}) {
    SCOPED_TRACE(c.path);
    ServerCallDetail detail;
    Outcome outcome = RegisterServer(RegistrationPorts{modules, registry}, c.path,
                                     RegistrationScope::Machine, &detail);
    EXPECT_TRUE(outcome.failed());
    // The message is the same for each kind of failure; only the detail tells where the call
    // stopped.
    EXPECT_EQ(outcome.message, "指定文件不是OCX组件或注册失败！");
    EXPECT_EQ(detail.failedAt, c.failedAt);
    // The result code comes from the server's function, so it is compared only where that function
    // actually ran.
    if (c.failedAt == Step::Result) {
      EXPECT_EQ(detail.result, kFail);
    }
    // Checked within the loop, so a module left loaded is blamed on the case that left it: the
    // missing export and the failing function both stop after loading.
    EXPECT_EQ(modules.OpenModules(), 0);
  }
}

TEST(RegisterServerTest, UnregisteringRunsTheOtherEntryPoint) {
  HeadlessModules modules;
  HeadlessRegistry registry;
  std::vector<std::string> called;
  HeadlessModules::Module& server = modules.Add("C:\\New\\new.ocx");
  server.entryPoints["DllRegisterServer"] = [&] {
    called.push_back("register");
    return kOk;
  };
  server.entryPoints["DllUnregisterServer"] = [&] {
    called.push_back("unregister");
    return kOk;
  };
  // The detail argument is left out here; callers that only need the outcome and its message may
  // do so.
  Outcome registered = RegisterServer(RegistrationPorts{modules, registry}, "C:\\New\\new.ocx",
                                      RegistrationScope::Machine);
  EXPECT_TRUE(registered.ok());
  EXPECT_EQ(registered.message, "注册指定OCX组件成功。");
  Outcome unregistered = UnregisterServer(RegistrationPorts{modules, registry}, "C:\\New\\new.ocx",
                                          RegistrationScope::Machine);
  EXPECT_TRUE(unregistered.ok());
  EXPECT_EQ(unregistered.message, "取消指定OCX组件的注册信息成功。");
  // Each call ran exactly one entry point, its own, and in the order of the calls.
  EXPECT_EQ(called, (std::vector<std::string>{"register", "unregister"}));

  // No in-process server, or one whose entry point fails.
  server.entryPoints["DllUnregisterServer"] = [] { return kFail; };
  // The empty path has no server to load, and the other now fails in its entry point. Both give
  // the same message, and neither may leave a module loaded.
  for (const char* path : {"", "C:\\New\\new.ocx"}) {
    Outcome failed =
        UnregisterServer(RegistrationPorts{modules, registry}, path, RegistrationScope::Machine);
    EXPECT_TRUE(failed.failed());
    EXPECT_EQ(failed.message, "取消注册失败！");
  }
  EXPECT_EQ(modules.OpenModules(), 0);
}

// --- component help ---

class ComponentHelpTest : public ::testing::Test {
 protected:
  // Declared before the help object, which is given this shell and so must not outlive it.
  HeadlessShell shell;
  ComponentHelp help{shell};
};

TEST_F(ComponentHelpTest, CompiledHelpGoesThroughTheShell) {
  // The extension is in capitals and still counts as compiled help. Such a file is handed to the
  // shell and not recorded as open, so there is nothing to close later.
  help.Show("C:\\Help\\ABC.CHM");
  EXPECT_EQ(shell.opened, std::vector<std::string>{"C:\\Help\\ABC.CHM"});
  EXPECT_TRUE(shell.helpOpened.empty());
  EXPECT_EQ(help.OpenFile(), "");
  // A name shorter than the extension is compared whole; nothing breaks.
  help.Show("chm");
  // Three characters cannot end in the four of ".chm", so the name is taken for a viewer file.
  EXPECT_EQ(shell.helpOpened, std::vector<std::string>{"chm"});
}

TEST_F(ComponentHelpTest, ViewerFileIsClosedBeforeReopening) {
  help.Show("C:\\Help\\abc.hlp");
  EXPECT_EQ(shell.helpOpened, std::vector<std::string>{"C:\\Help\\abc.hlp"});
  EXPECT_EQ(help.OpenFile(), "C:\\Help\\abc.hlp");
  EXPECT_TRUE(shell.helpClosed.empty());
  // Showing the same file again closes the first viewer and then opens another: one close and two
  // opens by now. The explicit close that follows makes the second close and clears the recorded
  // name.
  help.Show("C:\\Help\\abc.hlp");
  EXPECT_EQ(shell.helpClosed, std::vector<std::string>{"C:\\Help\\abc.hlp"});
  EXPECT_EQ(shell.helpOpened.size(), 2u);
  help.Close();
  EXPECT_EQ(shell.helpClosed.size(), 2u);
  EXPECT_EQ(help.OpenFile(), "");
}

TEST_F(ComponentHelpTest, ViewerFailureRecordsNothing) {
  // A viewer that did not start must not be remembered, or the later Close would try to close a
  // file that was never opened.
  shell.helpWorks = false;
  help.Show("C:\\Help\\abc.hlp");
  EXPECT_EQ(help.OpenFile(), "");
  help.Close();
  EXPECT_TRUE(shell.helpClosed.empty());
}

// The help button of the second step, through the wizard.
TEST(ComponentHelpWizard, ButtonOpensTheComponentsFileAndTheWizardClosesIt) {
  HeadlessPlatform p;
  // The third argument is the library's help file. The wizard takes the component's help from
  // there, and the button below has to open exactly this path.
  TypeBuilder tb("GaugeLib", "Gauge library", "C:\\Help\\abc.hlp");
  p.files.Put("C:\\Help\\abc.hlp", "");
  TypeNode& iface = tb.Dispatch("_DGauge");
  iface.Method("Reset", 1);
  tb.RegisterControl(p.controls, "{6D1A0001-0000-4000-8000-000000000001}", "Gauge",
                     tb.CoClass("Gauge").Implements(iface, kImplTypeDefault));
  AddControl(p.registry, "{6D1A0001-0000-4000-8000-000000000001}", "Gauge", "C:\\g.ocx");
  // Registered in the registry only, with no fake control behind it. It therefore appears in the
  // tree but cannot be loaded.
  AddControl(p.registry, "{6D1A0001-0000-4000-8000-000000000002}", "Other", "C:\\o.ocx");
  WizardDialog dlg(p.platform);
  auto window = p.ui.Open(dlg);
  window->SelectTreeItem(IDC_CATALOGUE, FindItem(*window, "Gauge  (g.ocx)"));
  window->Click(IDC_NEXT);
  ASSERT_EQ(dlg.Step(), WizardStep::DescribeComponent);
  // The button has two jobs: on the catalogue step it registers a server, on this step it opens
  // the help file. The step is asserted first because the same click would otherwise open a file
  // dialog.
  EXPECT_TRUE(window->IsControlEnabled(IDC_HELP_OR_REGISTER));
  window->Click(IDC_HELP_OR_REGISTER);
  EXPECT_EQ(p.shell.helpOpened, std::vector<std::string>{"C:\\Help\\abc.hlp"});
  EXPECT_EQ(dlg.Help().OpenFile(), "C:\\Help\\abc.hlp");

  // Choosing another control closes the viewer with the old component.
  window->Click(IDC_BACK_OR_UNREGISTER);
  window->SelectTreeItem(IDC_CATALOGUE, FindItem(*window, "Other  (o.ocx)"));
  window->Click(IDC_NEXT);  // it fails to load: nothing is registered for it
  EXPECT_EQ(p.shell.helpClosed, std::vector<std::string>{"C:\\Help\\abc.hlp"});
  EXPECT_EQ(dlg.Help().OpenFile(), "");

  // And closing the wizard closes one that is open.
  window->SelectTreeItem(IDC_CATALOGUE, FindItem(*window, "Gauge  (g.ocx)"));
  window->Click(IDC_NEXT);
  window->Click(IDC_HELP_OR_REGISTER);
  window->PressEscape();
  window->DestroyIfEnded();
  ASSERT_TRUE(window->IsDestroyed());
  // One close from changing the control and one from ending the wizard.
  EXPECT_EQ(p.shell.helpClosed.size(), 2u);
}

// A standard user's registration: the server cannot write the machine's
// classes; offered per user, its keys go to HKCU\Software\Classes only and
// unregistering the listed entry removes exactly those.
TEST_F(CatalogueRegistration, WithoutRightsRegisteringForTheUserIsOfferedAndUndoneTheSameWay) {
  // Unlike the plain failure code above, this one makes the wizard offer a registration for the
  // current user.
  constexpr HResult kAccessDenied = static_cast<HResult>(0x80070005u);
  HeadlessModules::Module& module = p.modules.Add("C:\\New\\new.ocx");
  // Refuses as long as its writes would go to the machine's classes. Under redirection it writes
  // to the classes root as usual, and the registry carries the keys to the user's branch.
  module.entryPoints["DllRegisterServer"] = [this] {
    if (!p.registry.Redirected()) return kAccessDenied;
    AddControl(p.registry, kNewClsid, "New Control", "C:\\New\\new.ocx");
    return kOk;
  };
  module.entryPoints["DllUnregisterServer"] = [this] {
    // Unregistering must run under the same redirection, or the server would look for its keys
    // among the machine's classes.
    EXPECT_TRUE(p.registry.Redirected());
    p.registry.DeleteTree(kCr, "CLSID\\" + kNewClsid);
    return kOk;
  };
  // Where a class written under HKCR\\CLSID ends up while the redirection is in force.
  const std::string userKey = "Software\\Classes\\CLSID\\" + kNewClsid;

  // No: the failure as before, nothing written anywhere.
  p.ui.QueueFile("C:\\New\\new.ocx");
  p.ui.QueueAnswer(Answer::No);
  window->Click(IDC_HELP_OR_REGISTER);
  EXPECT_EQ(p.ui.MessageTexts(), (std::vector<std::string>{RegisterForUserQuestion(),
                                                           "指定文件不是OCX组件或注册失败！"}));
  // Here the first button, Yes, is the default, in contrast to the question before unregistering.
  EXPECT_EQ(p.ui.messages[0].request.defaultButton, 1);
  EXPECT_FALSE(p.registry.HasKey(RegistryRoot::CurrentUser, userKey));

  p.ui.ClearLog();
  p.ui.QueueFile("C:\\New\\new.ocx");
  p.ui.QueueAnswer(Answer::Yes);
  window->Click(IDC_HELP_OR_REGISTER);
  ASSERT_EQ(p.ui.messages.size(), 2u);
  EXPECT_EQ(LastMessage().request.text,
            "注册指定OCX组件成功。\r\n\r\n注册范围：仅当前用户（HKEY_CURRENT_USER\\Software\\"
            "Classes），本机的其他用户不能使用此组件。");
  // The redirection must be over before the tree is rebuilt and used; left on, it would also send
  // later registry access to the user's branch.
  EXPECT_FALSE(p.registry.Redirected());
  EXPECT_TRUE(p.registry.HasKey(RegistryRoot::CurrentUser, userKey));
  EXPECT_FALSE(p.registry.HasMachineClassKey("CLSID\\" + kNewClsid));
  ASSERT_NE(window->TreeSelection(IDC_CATALOGUE), 0u);  // listed through HKCR
  // The entry records that it was registered for the user. That is how the unregistration below
  // knows which scope to use without asking again.
  EXPECT_EQ(dlg.CatalogueEntries().entries.back().scope, RegistrationScope::User);

  p.ui.ClearLog();
  // A single answer is enough: the usual question before unregistering is the only one.
  p.ui.QueueAnswer(Answer::Yes);
  window->Click(IDC_BACK_OR_UNREGISTER);
  EXPECT_EQ(
      LastMessage().request.text,
      "取消指定OCX组件的注册信息成功。\r\n\r\n注册范围：仅当前用户（HKEY_CURRENT_USER\\Software\\"
      "Classes）。");
  EXPECT_FALSE(p.registry.HasKey(RegistryRoot::CurrentUser, userKey));
  EXPECT_FALSE(p.registry.Redirected());
  EXPECT_EQ(TreeTexts(*window).size(), 2u);
}

// Which failures are worth the offer: a refusal for lack of rights, or any
// failing server in a process without administrator rights in force.
TEST(RegisterForUser, OfferedForRefusalsOfRightsOrWithoutElevation) {
  // Builds the detail of a failed call by hand, so the decision can be tested without running a
  // server.
  auto at = [](ServerCallDetail::Step step, HResult result) {
    ServerCallDetail detail;
    detail.failedAt = step;
    detail.result = result;
    return detail;
  };
  using Step = ServerCallDetail::Step;
  // The last argument says whether administrator rights are in force. With them, only certain
  // result codes earn the offer and the plain failure does not; without them, the plain failure
  // does too. A server that did not load or lacks the function gets no offer in either case, as
  // writing the keys elsewhere would not help it.
  EXPECT_TRUE(RegisterForUserMayHelp(at(Step::Result, static_cast<HResult>(0x80070005u)), true));
  EXPECT_TRUE(RegisterForUserMayHelp(at(Step::Result, static_cast<HResult>(0x80040201u)), true));
  EXPECT_TRUE(RegisterForUserMayHelp(at(Step::Result, kFail), false));
  EXPECT_FALSE(RegisterForUserMayHelp(at(Step::Result, kFail), true));
  EXPECT_FALSE(RegisterForUserMayHelp(at(Step::Load, 0), false));
  EXPECT_FALSE(RegisterForUserMayHelp(at(Step::Export, 0), false));
}

// The redirection ends whatever the server does, and one that cannot be set
// up runs no code of the server.
TEST(RegisterForUser, TheRedirectionIsAlwaysUndone) {
  HeadlessPlatform p;
  int calls = 0;
  p.modules.Add("C:\\x.ocx").entryPoints["DllRegisterServer"] = [&] {
    // Counts the runs of the server's code, to show below that the second attempt never reached
    // it.
    ++calls;
    return kFail;
  };
  const RegistrationPorts ports{p.modules, p.registry};
  ServerCallDetail detail;
  // The server fails while the redirection is on, so this checks that the failure path ends it
  // too.
  EXPECT_FALSE(RegisterServer(ports, "C:\\x.ocx", RegistrationScope::User, &detail).ok());
  EXPECT_EQ(detail.failedAt, ServerCallDetail::Step::Result);
  EXPECT_FALSE(p.registry.Redirected());
  p.registry.redirectWorks = false;
  // The ports refer to the same registry, which now refuses to redirect. Running the server anyway
  // would write to the machine's classes, so the call has to stop first, and the count stays at 1
  // from the attempt before.
  EXPECT_FALSE(RegisterServer(ports, "C:\\x.ocx", RegistrationScope::User, &detail).ok());
  EXPECT_EQ(detail.failedAt, ServerCallDetail::Step::Redirect);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(p.modules.OpenModules(), 0);
}

}  // namespace
}  // namespace ocx::testing
