// The whole wizard as a person works it: the real ocxwrap.exe, copied into
// a fresh folder so it starts without a translation memory, driven through
// window messages only. It registers the test control, names the component
// and its members, saves and installs the package next to a running
// stand-in host, wraps Wine's web browser control with the remembered
// names, and loads the package back. Every screen is kept as a picture in
// bin/screenshots (e2e-*).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/driver.h"
#include "fixtures/fixture_ids.h"
#include "fixtures/register.h"
#include "resources/resource_ids.h"
#include "wine/e2e_expected.h"
#include "wine/e2e_session.h"
#include "wine/package_support.h"

namespace ocx {
namespace {

using e2e::FromGbk;
using e2e::Kind;
using e2e::ListedMember;
using e2e::Session;
using e2e::ToGbk;
using e2e::U8;

// The stand-in host program, running until the wizard closes it.
class Host {
 public:
  Host() {
    std::wstring command = L"\"" + fixture::FixturePath(fixture::kHostProgram) + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info_))
      return;
    drive::WaitFor([] { return FindWindowW(L"TolvanNewFrame", nullptr) != nullptr; }, 20000);
  }
  ~Host() {
    if (!info_.hProcess) return;
    if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(info_.hProcess, 1);
    WaitForSingleObject(info_.hProcess, 5000);
    CloseHandle(info_.hThread);
    CloseHandle(info_.hProcess);
  }
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;
  bool Running() const { return FindWindowW(L"TolvanNewFrame", nullptr) != nullptr; }
  bool EndedCleanly(DWORD ms) const {
    DWORD code = 1;
    return info_.hProcess && WaitForSingleObject(info_.hProcess, ms) == WAIT_OBJECT_0 &&
           GetExitCodeProcess(info_.hProcess, &code) && code == 0;
  }

 private:
  PROCESS_INFORMATION info_ = {};
};

// What the user types, as the package and the memory must keep it.
const std::wstring kComponentName = L"仪表盘";
const std::wstring kComponentDescription = L"显示一个数值的仪表盘。\r\n第二行说明。";

struct MemberEdit {
  Kind kind;
  const wchar_t* shortName;
  const wchar_t* name;
  const wchar_t* description;
  const wchar_t* shown = nullptr;  // what the name edit shows first, if not the short name
};
const MemberEdit kMemberEdits[] = {
    {Kind::kProperty, L"Value", L"数值", L"仪表盘当前的数值。"},
    {Kind::kProperty, L"Level", L"级别", L"指针所在的级别。"},
    {Kind::kProperty, L"Style", L"外观", L"仪表盘的外观风格。\r\n可取三种常量之一。"},
    {Kind::kEvent, L"Changed", L"数值被改变", L"当数值改变时触发。"},
    {Kind::kMethod, L"Refresh", L"重画", L"重新绘制仪表盘。", L"刷新"},
    {Kind::kMethod, L"Move", L"移动", L"把仪表盘移到新的位置。"},
};

int TableKind(Kind kind) {
  return static_cast<int>(kind) + 1;
}

// The table the run should end step 3 with.
e2e::ExpectedTable EditedTable() {
  e2e::ExpectedTable table = e2e::GaugeTable();
  auto row = [&](int kind, const char* key) {
    e2e::ExpectedRow* r = e2e::RowOf(table, kind, key);
    EXPECT_NE(r, nullptr) << key;
    static e2e::ExpectedRow none;
    return r != nullptr ? r : &none;
  };
  for (const MemberEdit& edit : kMemberEdits) {
    std::string prefix = edit.kind == Kind::kEvent ? "_DGaugeEvents." : "_DGauge.";
    e2e::ExpectedRow* r = row(TableKind(edit.kind), (prefix + ToGbk(edit.shortName)).c_str());
    r->name = ToGbk(edit.name);
    r->description = ToGbk(edit.description);
  }
  row(1, "_DGauge.Count")->state = 0;
  row(3, "_DGauge.SetAll")->state = 0;
  row(0, "GaugeStyle.gsFlat")->name = "平面";
  row(0, "GaugeStyle.gsRound")->name = "圆形";
  row(2, "_DGaugeEvents.Changed.NewValue")->name = "新数值";
  row(2, "_DGaugeEvents.Changed.NewValue")->description = "改变后的数值。";
  row(2, "_DGaugeEvents.TextChanged.Text")->name = "新文本";
  row(3, "_DGauge.Move.x")->name = "横坐标";
  row(3, "_DGauge.Move.y")->name = "纵坐标";
  return table;
}

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::UnregisterFixture(fixture::FixturePath(fixture::kOcxTestModule));
    shots_ = drive::OwnDirectory() + L"screenshots\\";
    CreateDirectoryW(shots_.c_str(), nullptr);
    folder_ = e2e::FreshProgramFolder(L"e2e-run");
    exe_ = folder_ + L"ocxwrap.exe";
    ASSERT_NE(GetFileAttributesW(exe_.c_str()), INVALID_FILE_ATTRIBUTES);
    package_ = folder_ + L"ocxtest.opk";
  }
  void TearDown() override {
    fixture::UnregisterFixture(fixture::FixturePath(fixture::kOcxTestModule));
  }

  // Leaves the program through its close box; true when it ended.
  static bool CloseWithoutQuestion(Session& s) {
    drive::Close(s.Wizard());
    return s.App().WaitForExit(20000);
  }

  void Step1RegisterAndChoose(Session& s);
  void Step2NameTheComponent(Session& s);
  void Step3DescribeMembers(Session& s);
  void Step4SaveAndInstall(Session& s, Host& host);
  void Step6WrapTheBrowser(Session& s);
  void Step7LoadThePackage(Session& s);

  std::wstring shots_, folder_, exe_, package_;
  wine_support::ScratchFolder hostFolder_{L"e2e-tolvan-lib"};
  // The member lists per kind as step 3 left them.
  std::vector<std::vector<ListedMember>> listed_;
};

void EndToEnd::Step1RegisterAndChoose(Session& s) {
  ASSERT_EQ(s.CatalogueItem(FromGbk(fixture::kGauge.treeText)), nullptr)
      << "the test control is registered already";
  EXPECT_EQ(s.TextOf(IDC_HELP_OR_REGISTER), L"注册组件(&R)");
  s.Shot(L"step1-catalogue");

  const std::wstring ocx = fixture::FixturePath(fixture::kOcxTestModule);
  drive::Click(s.Wizard(), IDC_HELP_OR_REGISTER);
  s.AnswerFileDialog(L"请输入欲注册到Windows系统的OCX组件名称：", L"", ocx, L"register-dialog");
  s.AnswerBox(L"信息", L"注册指定OCX组件成功。", IDOK, L"register-done");

  // The catalogue is rebuilt with a class of the new file selected and its
  // path under the tree.
  ASSERT_TRUE(drive::WaitFor([&] {
    return s.CatalogueItem(FromGbk(fixture::kGauge.treeText)) != nullptr &&
           lstrcmpiW(s.TextOf(IDC_SERVER_PATH).c_str(), ocx.c_str()) == 0;
  })) << U8(s.TextOf(IDC_SERVER_PATH));
  EXPECT_NE(s.SelectedCatalogueText().find(L"  (ocxtest.ocx)"), std::wstring::npos)
      << U8(s.SelectedCatalogueText());

  // The file holds several classes; the user picks the gauge.
  s.ChooseControl(FromGbk(fixture::kGauge.treeText));
  EXPECT_EQ(lstrcmpiW(s.TextOf(IDC_SERVER_PATH).c_str(), ocx.c_str()), 0);
  s.Shot(L"step1");
}

void EndToEnd::Step2NameTheComponent(Session& s) {
  drive::Click(s.Wizard(), IDC_NEXT);
  s.WaitForStep(e2e::kStep2);
  EXPECT_EQ(U8(s.TextOf(IDC_COMPONENT_NAME)), fixture::kGauge.componentName);
  EXPECT_EQ(U8(s.TextOf(IDC_COMPONENT_DESCRIPTION)), fixture::kGauge.description);
  EXPECT_EQ(U8(s.TextOf(IDC_UNSUPPORTED_NOTICE)),
            U8(L"★注意：此组件有 " + std::to_wstring(fixture::kGaugeUnsupportedCount) +
               L" 个成员目前尚不能被支持。"));
  EXPECT_TRUE(drive::IsShown(s.Control(IDC_UNSUPPORTED_NOTICE)));
  EXPECT_EQ(s.TextOf(IDC_BACK_OR_UNREGISTER), L"上一步(&P)");
  EXPECT_EQ(s.TextOf(IDC_HELP_OR_REGISTER), L"组件帮助(&H)");
  EXPECT_FALSE(
      IsWindowEnabled(s.Control(IDC_HELP_OR_REGISTER)));  // the library's help file is missing
  s.Shot(L"step2-loaded");

  // The name replaces the control's; the description is typed key by key
  // after clearing the edit, Enter making its line break.
  drive::TypeText(s.Wizard(), IDC_COMPONENT_NAME, kComponentName);
  drive::TypeText(s.Wizard(), IDC_COMPONENT_DESCRIPTION, L"");
  drive::TypeKeys(s.Control(IDC_COMPONENT_DESCRIPTION), kComponentDescription);
  EXPECT_TRUE(drive::WaitFor(
      [&] { return s.TextOf(IDC_COMPONENT_DESCRIPTION) == kComponentDescription; }, 10000))
      << U8(s.TextOf(IDC_COMPONENT_DESCRIPTION));
  EXPECT_EQ(drive::Text(s.Wizard()), e2e::kStep2) << "Enter left the step";
  s.Shot(L"step2");
}

void EndToEnd::Step3DescribeMembers(Session& s) {
  drive::Click(s.Wizard(), IDC_NEXT);
  s.WaitForStep(e2e::kStep3);
  EXPECT_EQ(s.TextOf(IDC_NEXT), L"保存(&S)");
  EXPECT_EQ(U8(s.TextOf(IDC_MEMBER_LIST_HEADING)),
            U8(L"- 所选择类型成员列表（不选中即可将其屏蔽，★表示暂时不支持）："));

  // Properties.
  ASSERT_TRUE(drive::WaitFor([&] { return !s.MemberTexts().empty(); }));
  for (const MemberEdit& edit : kMemberEdits)
    if (edit.kind == Kind::kProperty)
      s.DescribeMember(edit.shortName, edit.name, edit.description, edit.shown);
  EXPECT_TRUE(drive::ShowsCheckMark(s.Control(IDC_MEMBER_LIST), s.MemberIndex(L"Count")));
  EXPECT_FALSE(s.ToggleMember(L"Count")) << "Count was not switched off";
  EXPECT_FALSE(drive::ShowsCheckMark(s.Control(IDC_MEMBER_LIST), s.MemberIndex(L"★Object")));
  EXPECT_FALSE(s.ToggleMember(L"★Object")) << "an unsupported member was switched on";
  s.Shot(L"step3-properties");

  // The constants of Style, named in the dialog.
  s.SelectMember(L"Style", L"外观");
  HWND info = s.OpenItemInfo(L"请提供常量中文信息");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(drive::Text(GetDlgItem(info, IDC_INFO_LIST_LABEL)), L"常量列表:");
  EXPECT_FALSE(drive::IsShown(GetDlgItem(info, IDC_INFO_DESCRIPTION)));
  EXPECT_EQ(drive::ListItems(info, IDC_INFO_LIST),
            (std::vector<std::wstring>{L"gsFlat", L"gsRound", L"gsSquare"}));
  Session::NameItem(info, 0, L"gsFlat", L"平面");
  Session::NameItem(info, 1, L"gsRound", L"圆形");
  s.Shot(L"item-info-constants", info);
  s.CloseItemInfo(info, IDC_INFO_OK);

  // Events: the parameter of Changed, then that of TextChanged.
  s.ShowKind(Kind::kEvent);
  for (const MemberEdit& edit : kMemberEdits)
    if (edit.kind == Kind::kEvent)
      s.DescribeMember(edit.shortName, edit.name, edit.description, edit.shown);
  info = s.OpenItemInfo(L"请提供参数中文信息");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(drive::ListItems(info, IDC_INFO_LIST), std::vector<std::wstring>{L"NewValue"});
  Session::NameItem(info, 0, L"NewValue", L"新数值", L"改变后的数值。");
  s.Shot(L"item-info", info);
  s.CloseItemInfo(info, IDC_INFO_OK);
  s.SelectMember(L"TextChanged", L"TextChanged");
  info = s.OpenItemInfo(L"请提供参数中文信息");
  ASSERT_NE(info, nullptr);
  Session::NameItem(info, 0, L"Text", L"新文本");
  s.CloseItemInfo(info, IDC_INFO_OK);
  s.Shot(L"step3-events");

  // Methods: Refresh keeps a name of the user's in place of its stock one;
  // Move gets names for both of its parameters; SetAll is switched off.
  s.ShowKind(Kind::kMethod);
  for (const MemberEdit& edit : kMemberEdits)
    if (edit.kind == Kind::kMethod)
      s.DescribeMember(edit.shortName, edit.name, edit.description, edit.shown);
  info = s.OpenItemInfo(L"请提供参数中文信息");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(drive::ListItems(info, IDC_INFO_LIST), (std::vector<std::wstring>{L"x", L"y"}));
  Session::NameItem(info, 0, L"x", L"横坐标");
  Session::NameItem(info, 1, L"y", L"纵坐标");
  s.CloseItemInfo(info, IDC_INFO_OK);
  EXPECT_FALSE(s.ToggleMember(L"SetAll")) << "SetAll was not switched off";
  s.Shot(L"step3-methods");

  // What the page shows now, per kind, to compare after loading.
  listed_.clear();
  for (Kind kind : {Kind::kProperty, Kind::kEvent, Kind::kMethod}) {
    s.ShowKind(kind);
    listed_.push_back(s.Members());
  }
}

void EndToEnd::Step4SaveAndInstall(Session& s, Host& host) {
  const std::wstring hostDir = hostFolder_.Wide();
  s.ClickSave();
  s.AnswerFileDialog(L"请输入欲存放到的组件包装支持库文件名：", L"ocxtest.opk", package_,
                     L"save-dialog");
  s.AnswerBox(e2e::kQuestion,
              L"    指定组件包装支持库文件已经保存成功，这是一个纯文本文件，您可以使用文本编辑器"
              L"打开后根据里面的说明信息直接修改其内容。\r\n\r\n    请问您是否希望现在即将此文件"
              L"复制到Tolvan系统支持库目录 " +
                  hostDir + L" 中以便让Tolvan载入使用？",
              IDYES, L"install-question");
  s.AnswerBox(e2e::kQuestion,
              L"Tolvan系统正在运行，强烈建议在安装新的支持库前先将其退出，请问您要将Tolvan系统"
              L"关闭吗？",
              IDYES, L"host-running-question");
  EXPECT_TRUE(host.EndedCleanly(20000)) << "the stand-in host was not closed";
  s.AnswerBox(e2e::kAppTitle, L"复制包装支持库成功!", IDOK, L"install-done");
  s.WaitForStep(e2e::kStep3);

  const std::string saved = wine_support::ReadFileBytes(package_);
  const std::string head = "@@ TolvanOCX组件包装支持库\r\n\r\n记录格式说明：\r\n";
  EXPECT_EQ(saved.compare(0, head.size(), head), 0);
  ASSERT_GT(saved.size(), 876u);
  EXPECT_EQ(saved.substr(876),
            "\r\n" + e2e::PackageBody(ToGbk(kComponentName), ToGbk(kComponentDescription),
                                      EditedTable()));
  EXPECT_EQ(wine_support::ReadFileBytes(hostDir + L"ocxtest.opk"), saved)
      << "the installed copy differs from the saved file";
}

void EndToEnd::Step6WrapTheBrowser(Session& s) {
  s.ChooseControl(L"Microsoft Web Browser  (");
  s.Shot(L"step1-browser");
  drive::Click(s.Wizard(), IDC_NEXT);
  s.WaitForStep(e2e::kStep2);
  // A change of the user's, so that leaving asks whether to save.
  drive::TypeText(s.Wizard(), IDC_COMPONENT_NAME, L"网页浏览框");
  s.Shot(L"step2-browser");
  drive::Click(s.Wizard(), IDC_NEXT);
  s.WaitForStep(e2e::kStep3);

  // The browser's Refresh is named as the gauge's was, over its stock name;
  // Refresh2's parameter Level takes the gauge property's name.
  s.ShowKind(Kind::kMethod);
  EXPECT_GE(s.MemberIndex(L"Refresh"), 0);
  EXPECT_EQ(U8(s.MemberTexts()[s.MemberIndex(L"Refresh")]), U8(L"Refresh  中文名: 重画"));
  s.SelectMember(L"Refresh", L"重画");
  EXPECT_EQ(U8(s.TextOf(IDC_MEMBER_DESCRIPTION)), U8(L"重新绘制仪表盘。"));
  s.Shot(L"step3-browser-methods");
  s.SelectMember(L"Refresh2", L"Refresh2");
  HWND info = s.OpenItemInfo(L"请提供参数中文信息");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(drive::ListItems(info, IDC_INFO_LIST),
            std::vector<std::wstring>{L"Level  中文名: 级别"});
  EXPECT_EQ(U8(drive::Text(GetDlgItem(info, IDC_INFO_DESCRIPTION))), U8(L"指针所在的级别。"));
  s.Shot(L"item-info-browser", info);
  s.CloseItemInfo(info, IDCANCEL);

  // The event parameters named Text share the gauge's event parameter's name.
  s.ShowKind(Kind::kEvent);
  s.SelectMember(L"StatusTextChange", L"StatusTextChange");
  info = s.OpenItemInfo(L"请提供参数中文信息");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(drive::ListItems(info, IDC_INFO_LIST),
            std::vector<std::wstring>{L"Text  中文名: 新文本"});
  s.CloseItemInfo(info, IDCANCEL);
}

void EndToEnd::Step7LoadThePackage(Session& s) {
  drive::Click(s.Wizard(), IDC_LOAD);
  s.AnswerFileDialog(L"请输入欲打开的组件包装支持库文件名：", L"", package_, L"load-dialog");
  s.WaitForStep(e2e::kStep2);
  EXPECT_EQ(U8(s.TextOf(IDC_COMPONENT_NAME)), U8(kComponentName));
  EXPECT_EQ(U8(s.TextOf(IDC_COMPONENT_DESCRIPTION)), U8(kComponentDescription));
  s.Shot(L"step2-loaded-package");

  drive::Click(s.Wizard(), IDC_NEXT);
  s.WaitForStep(e2e::kStep3);
  std::vector<std::vector<ListedMember>> listed;
  for (Kind kind : {Kind::kProperty, Kind::kEvent, Kind::kMethod}) {
    s.ShowKind(kind);
    listed.push_back(s.Members());
  }
  EXPECT_EQ(listed, listed_);
  s.ShowKind(Kind::kMethod);
  s.SelectMember(L"Move", L"移动");
  EXPECT_EQ(U8(s.TextOf(IDC_MEMBER_DESCRIPTION)), U8(L"把仪表盘移到新的位置。"));
  HWND info = s.OpenItemInfo(L"请提供参数中文信息");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(drive::ListItems(info, IDC_INFO_LIST),
            (std::vector<std::wstring>{L"x  中文名: 横坐标", L"y  中文名: 纵坐标"}));
  s.CloseItemInfo(info, IDCANCEL);
  s.ShowKind(Kind::kProperty);
  s.SelectMember(L"Style", L"外观");
  info = s.OpenItemInfo(L"请提供常量中文信息");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(
      drive::ListItems(info, IDC_INFO_LIST),
      (std::vector<std::wstring>{L"gsFlat  中文名: 平面", L"gsRound  中文名: 圆形", L"gsSquare"}));
  s.CloseItemInfo(info, IDCANCEL);
  s.Shot(L"step3-loaded-package");

  // Saved again, the loaded table gives the same file, byte for byte. The
  // dialog shows the loaded file's name in its own folder.
  const std::wstring again = folder_ + L"again.opk";
  s.ClickSave();
  s.AnswerFileDialog(L"请输入欲存放到的组件包装支持库文件名：", L"ocxtest.opk", again,
                     L"save-again");
  // The install question comes once the file is written.
  HWND question = s.WaitForBox(e2e::kQuestion);
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(wine_support::ReadFileBytes(again), wine_support::ReadFileBytes(package_));

  // Installing this second file of the same control: the host is gone, so
  // the next question is the duplicate warning, and No copies nothing.
  drive::Answer(question, IDYES);
  ASSERT_TRUE(drive::WaitUntilGone(question));
  const std::wstring installed = hostFolder_.Wide() + L"ocxtest.opk";
  s.AnswerBox(e2e::kQuestion,
              L"发现系统中已经存在与当前包装支持库指向同一OCX组件的支持库文件，其文件名为 " +
                  installed +
                  L" ，如果强行复制本文件，将会产生指向同一组件的重复包装支持库，请问您是否继续？",
              IDNO, L"duplicate-question");
  EXPECT_EQ(hostFolder_.Names(), std::vector<std::wstring>{L"ocxtest.opk"});
  s.WaitForStep(e2e::kStep3);
}

TEST_F(EndToEnd, WrapSaveInstallRememberAndLoadBack) {
  wine_support::ScopedHostEntry hostEntry(hostFolder_.Wide());
  Host host;
  ASSERT_TRUE(host.Running()) << "the stand-in host did not start";

  {
    SCOPED_TRACE("first run: the test control");
    Session s(shots_, L"e2e-1-");
    ASSERT_NO_FATAL_FAILURE(s.Start(exe_));
    ASSERT_NO_FATAL_FAILURE(Step1RegisterAndChoose(s));
    ASSERT_NO_FATAL_FAILURE(Step2NameTheComponent(s));
    ASSERT_NO_FATAL_FAILURE(Step3DescribeMembers(s));
    ASSERT_NO_FATAL_FAILURE(Step4SaveAndInstall(s, host));
    // Nothing is unsaved: the window closes without a question.
    EXPECT_TRUE(CloseWithoutQuestion(s));
    EXPECT_EQ(wine_support::ReadFileBytes(folder_ + L"vextrin.log"),
              e2e::MemoryFile(EditedTable()));
  }
  {
    SCOPED_TRACE("second run: the web browser control with the remembered names");
    Session s(shots_, L"e2e-2-");
    ASSERT_NO_FATAL_FAILURE(s.Start(exe_));
    ASSERT_NO_FATAL_FAILURE(Step6WrapTheBrowser(s));
    drive::Close(s.Wizard());
    s.AnswerBox(e2e::kQuestion, L"当前数据已经被修改，请问是否保存？", IDNO, L"save-question");
    EXPECT_TRUE(s.App().WaitForExit(20000));
  }
  {
    SCOPED_TRACE("third run: loading the package");
    Session s(shots_, L"e2e-3-");
    ASSERT_NO_FATAL_FAILURE(s.Start(exe_));
    ASSERT_NO_FATAL_FAILURE(Step7LoadThePackage(s));
    // Escape leaves like the close box; just saved, nothing is asked.
    drive::PressKey(s.Control(IDC_MEMBER_LIST), VK_ESCAPE);
    EXPECT_TRUE(s.App().WaitForExit(20000));
  }
}

}  // namespace
}  // namespace ocx
