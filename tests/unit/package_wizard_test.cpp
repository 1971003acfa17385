// Saving and loading package files through the wizard: its file dialogs,
// questions and messages, and the step and state it is left in. What the
// files hold is tested through their own interface (package_file_test).
#include <gtest/gtest.h>

#include <algorithm>

#include "unit/package_test_support.h"

namespace ocx {
namespace {

using namespace testing_support;

const char kSaved[] = "C:\\work\\gauge.opk";
const char kExample[] = "C:\\in\\dgauge.opk";

class PackageWizardTest : public ::testing::Test {
 protected:
  HeadlessPlatform p;
  GaugeControl gauge{p, /*withUnsupported=*/true};
  std::unique_ptr<WizardDialog> dlg = std::make_unique<WizardDialog>(p.platform);
  std::unique_ptr<HeadlessWindow> window = p.ui.Open(*dlg);

  // The gauge loaded and translated as in the example file, with an edit
  // not saved yet.
  void LoadAndTranslate() {
    p.files.Put(kExample, ReadTestData("dgauge.opk"));
    p.ui.QueueFile(kExample);
    dlg->LoadPackage();
    ASSERT_TRUE(dlg->CurrentDocument().Loaded());
    window->Type(IDC_COMPONENT_NAME, "仪表盘");
    ASSERT_TRUE(dlg->Modified());
    p.ui.ClearLog();
  }
  const TranslationTable& Table() const { return dlg->CurrentDocument().table; }
  const ComponentInfo& Component() const { return dlg->CurrentDocument().component; }

  // A wizard freshly opened on the same platform.
  void Reopen() {
    window.reset();
    dlg = std::make_unique<WizardDialog>(p.platform);
    window = p.ui.Open(*dlg);
  }

  void ExpectNoComponentOnFirstStep() {
    EXPECT_EQ(Component().clsid, "");
    EXPECT_EQ(Table().CountState(kOn) + Table().CountState(kOff) + Table().CountState(kUnsupported),
              0);
    EXPECT_EQ(dlg->Step(), WizardStep::ChooseControl);
    EXPECT_FALSE(dlg->Modified());
  }

  // Loads `bytes` as a package file and returns the messages it showed.
  std::vector<std::string> LoadBytes(const std::string& bytes) {
    p.files.Put("C:\\in\\hand.opk", bytes);
    p.ui.QueueFile("C:\\in\\hand.opk");
    p.ui.ClearLog();
    dlg->LoadPackage();
    return p.ui.MessageTexts();
  }
};

TEST_F(PackageWizardTest, SaveWritesTheFileAndSaysWhereWithoutAHost) {
  LoadAndTranslate();
  int blob = RowOf(Table(), MemberKind::Method, "_DGauge.Blob");
  ASSERT_GE(blob, 0);
  ASSERT_EQ(Table()[MemberKind::Method].Row(blob).state, kUnsupported);
  p.ui.ClearLog();
  p.ui.fileDialogs.clear();
  p.ui.QueueFile(kSaved);
  EXPECT_TRUE(dlg->SavePackage());

  ASSERT_EQ(p.ui.fileDialogs.size(), 1u);
  const FileDialogRequest& request = p.ui.fileDialogs[0];
  EXPECT_TRUE(request.save);
  EXPECT_EQ(request.title, "请输入欲存放到的组件包装支持库文件名：");
  EXPECT_EQ(request.filter, "组件包装支持库(*.opk)|*.opk|所有文件 (*.*)|*.*||");
  EXPECT_EQ(request.defaultExtension, "opk");
  EXPECT_EQ(request.initialName, kExample);  // the file it was loaded from
  EXPECT_EQ(request.flags, unsigned{kFileHideReadOnly | kFileOverwritePrompt});

  // No host to offer the install: the step's title says where the file went.
  EXPECT_EQ(p.ui.messages.size(), 0u);
  EXPECT_EQ(window->Caption(),
            std::string("已保存到 ") + kSaved + " —— 第二步：请提供包装支持库的中文名称和解释信息");
  EXPECT_EQ(dlg->PackagePath(), kSaved);
  EXPECT_FALSE(dlg->Modified());
  EXPECT_EQ(p.files.Get(kSaved), WritePackageText(Component(), Table()));
  // A second save says the new place, not both.
  p.ui.QueueFile("D:\\other.opk");
  EXPECT_TRUE(dlg->SavePackage());
  EXPECT_EQ(window->Caption(),
            "已保存到 D:\\other.opk —— 第二步：请提供包装支持库的中文名称和解释信息");
}

TEST_F(PackageWizardTest, RoundTripRestoresEveryRowOnTheSecondStep) {
  LoadAndTranslate();
  p.ui.QueueFile(kSaved);
  ASSERT_TRUE(dlg->SavePackage());
  const std::string saved = p.files.Get(kSaved);

  Reopen();
  p.ui.QueueFile(kSaved);
  dlg->LoadPackage();
  EXPECT_EQ(p.ui.MessageTexts(), std::vector<std::string>{});
  EXPECT_EQ(dlg->Step(), WizardStep::DescribeComponent);
  EXPECT_EQ(dlg->PackagePath(), kSaved);
  EXPECT_FALSE(dlg->Modified());
  EXPECT_EQ(Component().clsid, kGaugeClsid);
  EXPECT_EQ(Component().name, "仪表盘");
  EXPECT_EQ(Component().description, "显示一个数值的仪表盘。\r\n第二行说明。");
  // Every row as it was saved: writing it again gives the same bytes.
  EXPECT_EQ(WritePackageText(Component(), Table()), saved);
  EXPECT_EQ(window->Text(IDC_COMPONENT_NAME), "仪表盘");
}

TEST_F(PackageWizardTest, SaveWithoutAComponentDoesNothing) {
  p.ui.fileDialogs.clear();
  EXPECT_TRUE(dlg->SavePackage());
  EXPECT_EQ(p.ui.fileDialogs.size(), 0u);
}

TEST_F(PackageWizardTest, CancelledSaveReturnsFalse) {
  LoadAndTranslate();
  p.ui.QueueFile(std::nullopt);
  EXPECT_FALSE(dlg->SavePackage());
  EXPECT_TRUE(dlg->Modified());
}

TEST_F(PackageWizardTest, FailedWriteKeepsThePreviousFileAndTheEdits) {
  LoadAndTranslate();
  window->Type(IDC_COMPONENT_NAME, "新名");
  p.files.Put(kSaved, "the package saved before");
  p.files.failWriteAfter = 100;
  p.ui.QueueFile(kSaved);
  EXPECT_FALSE(dlg->SavePackage());
  EXPECT_EQ(p.ui.MessageTexts(), std::vector<std::string>{"写出组件包装支持库文件失败!"});
  EXPECT_EQ(p.ui.messages[0].request.title, "ocxwrap");
  EXPECT_EQ(p.files.Get(kSaved), "the package saved before");
  EXPECT_EQ(dlg->PackagePath(), kSaved);
  EXPECT_TRUE(dlg->Modified());
  EXPECT_EQ(Component().name, "新名");
}

TEST_F(PackageWizardTest, AfterSavingOffersToInstallIntoTheHost) {
  p.registry.SetValue(RegistryRoot::CurrentUser, kHostKey, "Path", "C:\\Tolvan\\lib");
  LoadAndTranslate();
  p.ui.QueueFile(kSaved);
  p.ui.QueueAnswer(Answer::Yes);
  EXPECT_TRUE(dlg->SavePackage());
  ASSERT_GE(p.ui.messages.size(), 2u);
  const MessageRequest& question = p.ui.messages[0].request;
  EXPECT_EQ(
      question.text,
      "    指定组件包装支持库文件已经保存成功，这是一个纯文本文件，您可以使用文本编辑器打开后根据"
      "里面的说明信息直接修改其内容。\r\n\r\n    请问您是否希望现在即将此文件复制到Tolvan系统支"
      "持库目录 C:\\Tolvan\\lib\\ 中以便让Tolvan载入使用？");
  EXPECT_EQ(question.title, "询问");
  EXPECT_EQ(question.buttons, MessageButtons::YesNo);
  EXPECT_EQ(question.defaultButton, 2);
  EXPECT_EQ(p.ui.messages.back().request.text, "复制包装支持库成功!");
  EXPECT_EQ(p.files.Get("C:\\Tolvan\\lib\\gauge.opk"), p.files.Get(kSaved));

  p.ui.ClearLog();
  p.ui.QueueFile(kSaved);
  p.ui.QueueAnswer(Answer::No);
  EXPECT_TRUE(dlg->SavePackage());
  EXPECT_EQ(p.ui.messages.size(), 1u);
}

TEST_F(PackageWizardTest, LoadDialogAndCancelChangeNothing) {
  LoadAndTranslate();
  p.ui.fileDialogs.clear();
  p.ui.QueueFile(std::nullopt);
  dlg->LoadPackage();
  ASSERT_EQ(p.ui.fileDialogs.size(), 1u);
  const FileDialogRequest& request = p.ui.fileDialogs[0];
  EXPECT_FALSE(request.save);
  EXPECT_EQ(request.title, "请输入欲打开的组件包装支持库文件名：");
  EXPECT_EQ(request.filter, "组件包装支持库(*.opk)|*.opk|所有文件 (*.*)|*.*||");
  EXPECT_EQ(request.defaultExtension, "opk");
  EXPECT_EQ(request.initialName, "");
  EXPECT_EQ(request.flags, unsigned{kFileMustExist});
  EXPECT_EQ(Component().clsid, kGaugeClsid);

  // Cancel at the save prompt keeps the component as well.
  p.files.Put("C:\\in\\x.opk", "@@ x");
  p.ui.QueueFile("C:\\in\\x.opk");
  p.ui.QueueAnswer(Answer::Cancel);
  dlg->LoadPackage();
  EXPECT_EQ(Component().clsid, kGaugeClsid);
  EXPECT_TRUE(dlg->Modified());
}

// Save on step three shows the name checks first: an entry of the component
// goes back to step two without saving, "仍然保存" saves.
TEST_F(PackageWizardTest, SaveShowsTheNameChecksFirstAndAComponentEntryGoesToStepTwo) {
  LoadAndTranslate();
  window->Type(IDC_COMPONENT_DESCRIPTION, "A gauge.");
  window->Click(IDC_NEXT);
  ASSERT_EQ(dlg->Step(), WizardStep::DescribeMembers);
  EXPECT_EQ(window->Text(IDC_NAME_CHECKS), "名称检查：1(&K)");
  p.ui.QueueModal([](HeadlessWindow& w) {
    EXPECT_EQ(w.ListTexts(IDC_CHECKS_LIST),
              std::vector<std::string>{"组件“仪表盘”：说明仍是英文"});
    w.Click(IDC_CHECKS_GO);
  });
  window->Click(IDC_NEXT);
  EXPECT_EQ(dlg->Step(), WizardStep::DescribeComponent);
  EXPECT_EQ(window->FocusedControl(), IDC_COMPONENT_DESCRIPTION);
  EXPECT_TRUE(p.ui.fileDialogs.empty());

  window->Click(IDC_NEXT);
  p.ui.QueueModal([](HeadlessWindow& w) { w.Click(IDC_CHECKS_SAVE); });
  p.ui.QueueFile(kSaved);
  window->Click(IDC_NEXT);
  EXPECT_EQ(p.ui.fileDialogs.size(), 1u);
  EXPECT_NE(p.files.Get(kSaved).find("A gauge."), std::string::npos);
  EXPECT_FALSE(dlg->Modified());
}

// Each failure's own message is package_file_test's; here, what the wizard
// does with one from the member page.
TEST_F(PackageWizardTest, ALoadFailureLeavesNoComponentOnTheFirstStep) {
  LoadAndTranslate();
  p.ui.QueueFile(kSaved);
  ASSERT_TRUE(dlg->SavePackage());  // nothing left to ask about
  window->Click(IDC_NEXT);          // on to the member page
  ASSERT_EQ(dlg->Step(), WizardStep::DescribeMembers);
  const std::string clsid = std::string("@@ CLSID = ") + kGaugeClsid + "\r\n";
  EXPECT_EQ(LoadBytes("TolvanOCX\r\n" + clsid),
            std::vector<std::string>{"指定文件不是组件包装支持库文件!"});
  ExpectNoComponentOnFirstStep();
}

// A file made for another version of the control says what `check` would
// before the second step; the user may leave it unopened.
TEST_F(PackageWizardTest, AFileForAnotherVersionSaysWhatChangedBeforeStepTwo) {
  std::string older = ReadTestData("dgauge.opk");
  const std::string reset = "##0 _DGauge.Reset = 复位";
  older.replace(older.find(reset), reset.size(), "##1 _DGauge.Blink = 闪烁");
  for (Answer answer : {Answer::No, Answer::Yes}) {
    SCOPED_TRACE(answer == Answer::Yes ? "go on" : "leave it");
    p.ui.QueueAnswer(answer);
    const std::vector<std::string> messages = LoadBytes(older);
    ASSERT_EQ(messages.size(), 1u);
    ASSERT_EQ(p.ui.messages[0].request.title, "询问");
    const std::string& text = messages[0];
    EXPECT_EQ(text.rfind("组件包装支持库文件 C:\\in\\hand.opk 与本机已注册的组件不一致", 0), 0u)
        << text;
    EXPECT_NE(text.find("方法：文件中 1 项，匹配 0 项，过期 1 项，缺少 3 项，无中文名 3 项\r\n"
                        "  过期 _DGauge.Blink\r\n  缺少 _DGauge.Reset\r\n"),
              std::string::npos)
        << text;
    if (answer == Answer::No) {
      ExpectNoComponentOnFirstStep();
    } else {
      EXPECT_EQ(Component().name, "仪表盘");
      EXPECT_EQ(dlg->Step(), WizardStep::DescribeComponent);
    }
  }
  // One that names no member was made for no version in particular, and
  // one saved again matches: both open without a word.
  EXPECT_TRUE(LoadBytes(std::string("@@ TolvanOCX组件包装支持库\r\n@@ CLSID = ") + kGaugeClsid +
                        "\r\n")
                  .empty());
  p.ui.QueueFile(kSaved);
  ASSERT_TRUE(dlg->SavePackage());
  EXPECT_TRUE(LoadBytes(p.files.Get(kSaved)).empty());
  EXPECT_EQ(dlg->Step(), WizardStep::DescribeComponent);
}

TEST_F(PackageWizardTest, UnreadableFileAndUnknownControl) {
  p.files.Put("C:\\in\\locked.opk", "@@ x");
  p.files.MakeUnreadable("C:\\in\\locked.opk");
  p.ui.QueueFile("C:\\in\\locked.opk");
  dlg->LoadPackage();
  EXPECT_EQ(p.ui.MessageTexts(), std::vector<std::string>{"读入组件包装支持库文件失败!"});
  ExpectNoComponentOnFirstStep();

  // The loader shows its own message, and nothing else is shown.
  std::vector<std::string> shown = LoadBytes(
      "@@ TolvanOCX组件包装支持库\r\n@@ CLSID = {00000000-1111-2222-3333-444444444444}\r\n");
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0], "指定包装文件无效!");
  ExpectNoComponentOnFirstStep();
}

// A package an editor saved as UTF-8 with symbols GBK lacks: loaded with
// its names, the loss said once with the copy kept before any save.
TEST_F(PackageWizardTest, ALossyPackageLoadsAndSaysOnceWhatItLost) {
  const std::string utf8 = ReadTestData("encodings/symbols.utf8.opk");
  p.ui.QueueAnswer(Answer::Yes);  // the file lacks members this gauge has: open it all the same
  std::vector<std::string> shown = LoadBytes(utf8);
  const std::string otherVersion = "组件包装支持库文件 C:\\in\\hand.opk 与本机已注册的组件不一致";
  shown.erase(std::remove_if(shown.begin(), shown.end(),
                             [&](const std::string& text) {
                               return text.rfind(otherVersion, 0) == 0;
                             }),
              shown.end());
  ASSERT_TRUE(dlg->CurrentDocument().Loaded());
  EXPECT_EQ(Table()[MemberKind::Property].Row(0).name, "外观");
  ASSERT_EQ(shown.size(), 1u);
  for (const char* part : {"C:\\in\\hand.opk", " 5 ", "C:\\in\\hand.non-gbk.txt"})
    EXPECT_NE(shown[0].find(part), std::string::npos) << shown[0];
  EXPECT_EQ(p.files.Get("C:\\in\\hand.non-gbk.txt"), utf8);
  p.ui.QueueFile("C:\\in\\hand.opk");
  p.ui.ClearLog();
  ASSERT_TRUE(dlg->SavePackage());
  EXPECT_TRUE(p.ui.MessageTexts().empty());
  EXPECT_FALSE(IsValidUtf8(p.files.Get("C:\\in\\hand.opk")));
  EXPECT_EQ(p.files.Get("C:\\in\\hand.non-gbk.txt"), utf8);
}

}  // namespace
}  // namespace ocx
