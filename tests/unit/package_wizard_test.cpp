// Saving and loading package files through the wizard, with the gauge
// control loaded by the real type loader from the headless type builder.
#include <gtest/gtest.h>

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
  // The example file, with the unsupported method and its parameter after it.
  EXPECT_EQ(p.files.Get(kSaved), ReadTestData("dgauge.opk") +
                                     "##0 _DGauge.Blob = \r\n\r\n\r\n"
                                     "##1 _DGauge.Blob.data = \r\n\r\n\r\n");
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
  // A hand edit switching the unsupported method on changes nothing.
  std::string bytes = p.files.Get(kSaved);
  bytes.replace(bytes.find("##0 _DGauge.Blob"), 3, "##1");
  p.files.Put(kSaved, bytes);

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

TEST_F(PackageWizardTest, FailedWriteKeepsThePreviousFile) {
  LoadAndTranslate();
  p.files.Put(kSaved, "the package saved before");
  p.files.failWriteAfter = 100;
  p.ui.QueueFile(kSaved);
  EXPECT_FALSE(dlg->SavePackage());
  EXPECT_EQ(p.ui.MessageTexts(), std::vector<std::string>{"写出组件包装支持库文件失败!"});
  EXPECT_EQ(p.ui.messages[0].request.title, "ocxwrap");
  EXPECT_EQ(p.files.Get(kSaved), "the package saved before");
  EXPECT_EQ(dlg->PackagePath(), kSaved);
  EXPECT_TRUE(dlg->Modified());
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

TEST_F(PackageWizardTest, EveryLoadFailureLeavesNoComponentOnTheFirstStep) {
  const std::string head = "@@ TolvanOCX组件包装支持库\r\n";
  const std::string clsid = std::string("@@ CLSID = ") + kGaugeClsid + "\r\n";
  struct Case {
    const char* what;
    std::string bytes;
    std::string message;
  };
  const Case cases[] = {
      {"not a package file", "TolvanOCX\r\n" + clsid, "指定文件不是组件包装支持库文件!"},
      {"LANG after CLSID", head + clsid + "@@ LANG = 1\r\n", "语言指定标记位置错误!"},
      {"second LANG", head + "@@ LANG = 1\r\n@@ LANG = 2\r\n" + clsid, "语言指定标记位置错误!"},
      {"language refused", head + "@@ LANG = 4\r\n" + clsid,
       "指定OPK文件所使用的翻译语言为“未知语言”，而当前系统仅支持“中文(大陆)”语言。"},
      {"no CLSID line", head + "@@ 组件名 = 名\r\n", "指定包装文件无效!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadAndTranslate();
    p.ui.QueueFile(kSaved);
    ASSERT_TRUE(dlg->SavePackage());  // nothing left to ask about
    window->Click(IDC_NEXT);          // on to the member page
    ASSERT_EQ(dlg->Step(), WizardStep::DescribeMembers);
    EXPECT_EQ(LoadBytes(c.bytes), std::vector<std::string>{c.message});
    ExpectNoComponentOnFirstStep();
  }
}

// Packages saved by today's editors load with their Chinese intact, in each form.
TEST_F(PackageWizardTest, PackagesSavedAsUtf8OrUtf16AreReadAsWhatTheyAre) {
  const std::string gbk = ReadTestData("dgauge.opk");
  for (const std::string& bytes :
       {FromGbk("UTF-8", gbk), "\xEF\xBB\xBF" + FromGbk("UTF-8", gbk),
        "\xFF\xFE" + FromGbk("UTF-16LE", gbk), "\xFE\xFF" + FromGbk("UTF-16BE", gbk)}) {
    EXPECT_EQ(LoadBytes(bytes), std::vector<std::string>{});
    ASSERT_TRUE(dlg->CurrentDocument().Loaded());
    EXPECT_EQ(Component().name, "仪表盘");
    EXPECT_EQ(WritePackageText(Component(), Table()), gbk +
                                                          "##0 _DGauge.Blob = \r\n\r\n\r\n"
                                                          "##1 _DGauge.Blob.data = \r\n\r\n\r\n");
  }
}

TEST_F(PackageWizardTest, AProgIdInTheClsidLineIsSavedAsTheClassId) {
  p.controls.progIds["Gauge.Control.1"] = ParseGuid(kGaugeClsid);
  const std::string bytes = ReadTestData("dgauge.opk");
  std::string named = bytes;
  named.replace(named.find(kGaugeClsid), std::string(kGaugeClsid).size(), "Gauge.Control.1");
  EXPECT_EQ(LoadBytes(named), std::vector<std::string>{});
  ASSERT_EQ(Component().clsid, kGaugeClsid);
  p.ui.QueueFile(kSaved);
  ASSERT_TRUE(dlg->SavePackage());
  EXPECT_EQ(p.files.Get(kSaved).find("Gauge.Control.1"), std::string::npos);
  EXPECT_NE(p.files.Get(kSaved).find(std::string("@@ CLSID = ") + kGaugeClsid + "\r\n"),
            std::string::npos);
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

}  // namespace
}  // namespace ocx
