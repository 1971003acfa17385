// Installing a package file into the host's support-library directory:
// the installer through its own interface, answered by a script as the
// console's options answer it, and the window's install button, which asks a
// person the installer's questions and shows what came of it.
#include <gtest/gtest.h>

#include <cctype>
#include <deque>

#include "package/host_lookup.h"
#include "package/installer.h"
#include "text/encoding.h"
#include "unit/package_test_support.h"

namespace ocx {
namespace {

using namespace testing_support;

const char kDir[] = "C:\\Tolvan\\lib\\";
const char kChosen[] = "C:\\work\\gauge.opk";
const char kRunning[] =
    "Tolvan系统正在运行，强烈建议在安装新的支持库前先将其退出，请问您要将Tolvan系统关闭吗？";
const char kOverwrite[] = "指定包装支持库文件已经在系统中存在，请问是否覆盖？";

std::string PackageNaming(const std::string& clsid) {
  return "@@ TolvanOCX组件包装支持库\r\n\r\n@@ CLSID = " + clsid + "\r\n";
}

std::string Duplicate(const std::string& path) {
  return "发现系统中已经存在与当前包装支持库指向同一OCX组件的支持库文件，其文件名为 " + path +
         " ，如果强行复制本文件，将会产生指向同一组件的重复包装支持库，请问您是否继续？";
}

// The installer's questions answered from a queue (No once it runs dry),
// each one kept as it was asked.
struct ScriptedQuestions : InstallQuestions {
  std::deque<InstallAnswer> answers;
  std::vector<InstallQuestion> asked;
  InstallAnswer Ask(const InstallQuestion& question) override {
    asked.push_back(question);
    if (answers.empty()) return InstallAnswer::No;
    InstallAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

class InstallerTest : public ::testing::Test {
 protected:
  HeadlessPlatform p;
  InstallPorts ports{p.registry, p.files, p.hostWindow, p.system};
  ScriptedQuestions questions;
  Outcome last;

  void SetUp() override {
    p.registry.SetValue(RegistryRoot::CurrentUser, kHostKey, "Path", "C:\\Tolvan\\lib");
    p.files.Put(kChosen, PackageNaming(kGaugeClsid));
  }
  void Queue(InstallAnswer answer) { questions.answers.push_back(answer); }
  // The questions asked by one install of `path`, then what it says unless
  // it was cancelled: what a person at the window reads, in order.
  std::vector<std::string> Install(const std::string& path = kChosen) {
    questions.asked.clear();
    last = InstallPackage(ports, path, questions);
    std::vector<std::string> said;
    for (const InstallQuestion& question : questions.asked) said.push_back(question.text);
    if (!last.cancelled()) said.push_back(last.message);
    return said;
  }
  bool Installed() const {
    return p.files.Get(std::string(kDir) + "gauge.opk") == p.files.Get(kChosen);
  }
};

TEST_F(InstallerTest, CopiesIntoTheHostDirectory) {
  EXPECT_EQ(Install(), std::vector<std::string>{"复制包装支持库成功!"});
  EXPECT_TRUE(last.ok());
  EXPECT_TRUE(Installed());
}

TEST_F(InstallerTest, HostNotRegisteredStopsAtOnce) {
  p.registry.DeleteTree(RegistryRoot::CurrentUser, kHostKey);
  p.hostWindow.running = true;
  EXPECT_EQ(Install(), std::vector<std::string>{HostNotFoundMessage()});
  EXPECT_TRUE(last.failed());
  EXPECT_EQ(HostNotFoundMessage().rfind("无法找到Tolvan的安装目录!\r\n\r\n请先安装Tolvan", 0), 0u);
  EXPECT_NE(
      HostNotFoundMessage().find("HKEY_CURRENT_USER\\Software\\Harlun\\Tolvan\\Install 的 Path"),
      std::string::npos);
  EXPECT_EQ(p.files.List(std::string(kDir) + "*.opk").size(), 0u);
  // An empty or relative path is no host folder either.
  for (const char* path : {"", "."}) {
    p.registry.SetValue(RegistryRoot::CurrentUser, kHostKey, "Path", path);
    EXPECT_EQ(Install(), std::vector<std::string>{HostNotFoundMessage()}) << path;
  }
}

TEST_F(InstallerTest, AHostThatDoesNotCloseStopsTheInstall) {
  p.hostWindow.running = true;
  p.hostWindow.closes = false;
  Queue(InstallAnswer::Yes);
  EXPECT_EQ(Install(), (std::vector<std::string>{
                           kRunning, "Tolvan系统没有关闭，安装已停止，没有复制任何文件。"}));
  EXPECT_TRUE(last.failed());
  EXPECT_FALSE(p.files.Has(std::string(kDir) + "gauge.opk"));
}

TEST_F(InstallerTest, TheFileAlreadyInTheHostFolderIsReportedInstalled) {
  const std::string inPlace = std::string(kDir) + "gauge.opk";
  p.files.Put(inPlace, PackageNaming(kGaugeClsid));
  EXPECT_EQ(Install(inPlace), std::vector<std::string>{"复制包装支持库成功!"});
  EXPECT_EQ(p.files.Get(inPlace), PackageNaming(kGaugeClsid));
}

// Packages saved by today's editors: UTF-8 with or without its mark, UTF-16.
TEST_F(InstallerTest, AnotherEncodingGoesIntoTheHostFolderAsGbk) {
  const std::string gbk = PackageNaming(kGaugeClsid) + "@@ 组件名 = 仪表盘\r\n";
  struct Case {
    const char* what;
    std::string bytes;
    const char* form;
  } cases[] = {
      {"UTF-8", FromGbk("UTF-8", gbk), "UTF-8"},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + FromGbk("UTF-8", gbk), "UTF-8"},
      {"UTF-16 with its mark", "\xFF\xFE" + FromGbk("UTF-16LE", gbk), "UTF-16"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    p.files.files.erase(HeadlessFiles::Fold(std::string(kDir) + "gauge.opk"));
    p.files.Put(kChosen, c.bytes);
    std::vector<std::string> shown = Install();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], std::string("复制包装支持库成功!\r\n\r\n此文件原为 ") + c.form +
                            " 编码，已转换为Tolvan使用的 GBK 编码后复制。");
    EXPECT_EQ(p.files.Get(std::string(kDir) + "gauge.opk"), gbk);
  }
}

// A hand-made package with nothing but GBK names that are valid UTF-8 as
// well: it is GBK, and the host gets it byte for byte.
TEST_F(InstallerTest, AGbkPackageThatIsValidUtf8IsCopiedAsItIs) {
  const std::string gbk =
      "@@ \r\n@@ CLSID = " + std::string(kGaugeClsid) + "\r\n##1 _D.Visible = 状态\r\n";
  ASSERT_TRUE(IsValidUtf8(gbk));
  p.files.Put(kChosen, gbk);
  EXPECT_EQ(Install(), std::vector<std::string>{"复制包装支持库成功!"});
  EXPECT_EQ(p.files.Get(std::string(kDir) + "gauge.opk"), gbk);
}

TEST_F(InstallerTest, RunningHostIsAskedToClose) {
  p.hostWindow.running = true;
  Queue(InstallAnswer::No);
  EXPECT_EQ(Install(), (std::vector<std::string>{kRunning, "复制包装支持库成功!"}));
  EXPECT_EQ(questions.asked.at(0).kind, InstallQuestionKind::CloseHost);
  EXPECT_EQ(questions.asked.at(0).defaultButton, 1);
  EXPECT_EQ(p.hostWindow.closeRequests, 0);
  EXPECT_TRUE(Installed());

  Queue(InstallAnswer::Yes);
  Queue(InstallAnswer::Yes);  // overwrite
  Install();
  EXPECT_EQ(p.hostWindow.closeRequests, 1);
}

TEST_F(InstallerTest, ExistingTargetIsOverwrittenOnlyOnYes) {
  p.files.Put(std::string(kDir) + "GAUGE.OPK", PackageNaming(kGaugeClsid));
  Queue(InstallAnswer::No);
  EXPECT_EQ(Install(), std::vector<std::string>{kOverwrite});
  EXPECT_TRUE(last.cancelled());
  EXPECT_EQ(questions.asked.at(0).kind, InstallQuestionKind::Overwrite);
  EXPECT_EQ(questions.asked.at(0).defaultButton, 2);

  // Yes: the target itself, of the same CLSID, is no duplicate of itself.
  p.files.Put(std::string(kDir) + "GAUGE.OPK", PackageNaming(kGaugeClsid) + "old");
  Queue(InstallAnswer::Yes);
  EXPECT_EQ(Install(), (std::vector<std::string>{kOverwrite, "复制包装支持库成功!"}));
  EXPECT_TRUE(Installed());
}

TEST_F(InstallerTest, DuplicatesOfTheControlAreAskedAboutOneByOne) {
  std::string lower = kGaugeClsid;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  p.files.Put(std::string(kDir) + "a.opk", PackageNaming(lower));
  p.files.Put(std::string(kDir) + "b.opk", PackageNaming(kGaugeClsid));
  p.files.Put(std::string(kDir) + "c.opk", PackageNaming("{00000000-0000-0000-0000-000000000001}"));
  p.files.Put(std::string(kDir) + "d.opk", PackageNaming(kGaugeClsid));
  p.files.MakeUnreadable(std::string(kDir) + "d.opk");
  p.files.Put(std::string(kDir) + ".hidden.opk", PackageNaming(kGaugeClsid));

  Queue(InstallAnswer::Yes);
  Queue(InstallAnswer::Yes);
  EXPECT_EQ(Install(), (std::vector<std::string>{Duplicate(std::string(kDir) + "a.opk"),
                                                 Duplicate(std::string(kDir) + "b.opk"),
                                                 "复制包装支持库成功!"}));
  EXPECT_EQ(questions.asked.at(0).kind, InstallQuestionKind::Duplicate);
  EXPECT_EQ(questions.asked.at(0).defaultButton, 2);

  p.files.files.erase(HeadlessFiles::Fold(std::string(kDir) + "gauge.opk"));
  Queue(InstallAnswer::Yes);
  Queue(InstallAnswer::No);
  EXPECT_EQ(Install().size(), 2u);
  EXPECT_TRUE(last.cancelled());
  EXPECT_FALSE(p.files.Has(std::string(kDir) + "gauge.opk"));
}

// Of two CLSID lines the installer, like the reader, takes the last, in the
// chosen file and in those already installed.
TEST_F(InstallerTest, TheLastOfTwoClassIdLinesNamesTheControl) {
  const std::string other = "{00000000-0000-0000-0000-000000000001}";
  p.files.Put(kChosen, PackageNaming(other) + "@@ CLSID = " + kGaugeClsid + "\r\n");
  p.files.Put(std::string(kDir) + "a.opk", PackageNaming(kGaugeClsid) + "@@ CLSID = " + other);
  p.files.Put(std::string(kDir) + "b.opk", PackageNaming(other) + "@@ CLSID = " + kGaugeClsid);
  Queue(InstallAnswer::No);
  EXPECT_EQ(Install(), std::vector<std::string>{Duplicate(std::string(kDir) + "b.opk")});
  std::string clsid;
  ASSERT_TRUE(ReadPackageClsid(p.files, p.system, kChosen, &clsid));
  EXPECT_EQ(clsid, kGaugeClsid);
}

TEST_F(InstallerTest, ChosenFileThatNamesNoControlOrCannotBeRead) {
  struct Case {
    const char* what;
    std::string bytes;
    bool unreadable;
    std::string message;
  };
  const Case cases[] = {
      {"CLSID only on the first line", std::string("@@ CLSID = ") + kGaugeClsid + "\r\n", false,
       "指定包装支持库文件无效!"},
      {"CLSID line without '='", "@@ x\r\n@@ CLSID " + std::string(kGaugeClsid) + "\r\n", false,
       "指定包装支持库文件无效!"},
      {"unreadable", PackageNaming(kGaugeClsid), true, "读取指定包装支持库文件失败!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    p.files.unreadable.clear();
    p.files.Put(kChosen, c.bytes);
    if (c.unreadable) p.files.MakeUnreadable(kChosen);
    EXPECT_EQ(Install(), std::vector<std::string>{c.message});
    EXPECT_TRUE(last.failed());
    EXPECT_FALSE(p.files.Has(std::string(kDir) + "gauge.opk"));
  }
}

TEST_F(InstallerTest, AFailedCopyNamesBothPathsAndANoCancelsQuietly) {
  // A failed copy names both paths.
  p.files.MakeUnreadable(kChosen);
  Outcome failed = InstallPackageFile(ports, kChosen, kGaugeClsid, questions);
  EXPECT_TRUE(failed.failed());
  EXPECT_EQ(failed.message,
            std::string("复制包装支持库文件 ") + kChosen + " 到 " + kDir + "gauge.opk 失败!");
  p.files.unreadable.clear();

  Outcome done = InstallPackage(ports, kChosen, questions);
  EXPECT_TRUE(done.ok());
  EXPECT_EQ(done.message, "复制包装支持库成功!");
  // A no to the overwrite question cancels: nothing more to say.
  Outcome again = InstallPackage(ports, kChosen, questions);
  EXPECT_TRUE(again.cancelled());
  ASSERT_EQ(questions.asked.size(), 1u);
  EXPECT_EQ(questions.asked[0].text, kOverwrite);
  EXPECT_EQ(p.ui.messages.size(), 0u);
}

// A running host is asked about once, by the installer: No goes on, as a
// person may; Stop (the console without --close-host) copies nothing.
TEST_F(InstallerTest, TheRunningHostQuestionIsAskedOnceAndStopEndsTheInstall) {
  p.hostWindow.running = true;
  const std::string target = std::string(kDir) + "gauge.opk";
  for (InstallAnswer answer : {InstallAnswer::Stop, InstallAnswer::No}) {
    questions.answers = {answer};
    Install();
    ASSERT_EQ(questions.asked.size(), 1u);
    EXPECT_EQ(questions.asked[0].text, kRunning);
    EXPECT_EQ(last.cancelled(), answer == InstallAnswer::Stop);
    EXPECT_EQ(p.files.Has(target), answer == InstallAnswer::No);
  }
  EXPECT_EQ(p.hostWindow.closeRequests, 0);
}

// The window's install button: a file to choose, the installer's questions
// in Yes/No boxes, and what came of it in a box unless a question ended it.
class InstallDialogTest : public ::testing::Test {
 protected:
  HeadlessPlatform p;
  WizardDialog dlg{p.platform};
  std::unique_ptr<HeadlessWindow> window = p.ui.Open(dlg);

  void SetUp() override {
    p.registry.SetValue(RegistryRoot::CurrentUser, kHostKey, "Path", "C:\\Tolvan\\lib");
    p.files.Put(kChosen, PackageNaming(kGaugeClsid));
  }
  std::vector<std::string> Install() {
    p.ui.QueueFile(kChosen);
    p.ui.ClearLog();
    dlg.InstallPackage();
    return p.ui.MessageTexts();
  }
};

TEST_F(InstallDialogTest, CopiesIntoTheHostDirectory) {
  EXPECT_EQ(Install(), std::vector<std::string>{"复制包装支持库成功!"});
  EXPECT_EQ(p.files.Get(std::string(kDir) + "gauge.opk"), p.files.Get(kChosen));
  const FileDialogRequest& request = p.ui.fileDialogs.at(0);
  EXPECT_FALSE(request.save);
  EXPECT_EQ(request.title, "请输入欲安装的组件包装支持库文件名：");
  EXPECT_EQ(request.filter, "组件包装支持库(*.opk)|*.opk|所有文件 (*.*)|*.*||");
  EXPECT_EQ(request.defaultExtension, "opk");
  EXPECT_EQ(request.flags, unsigned{kFileMustExist});
  EXPECT_EQ(p.ui.messages[0].request.title, "ocxwrap");
}

TEST_F(InstallDialogTest, TheInstallersQuestionsAreYesNoBoxesWithTheirDefaultButton) {
  p.hostWindow.running = true;
  p.files.Put(std::string(kDir) + "gauge.opk", PackageNaming(kGaugeClsid));
  p.ui.QueueAnswer(Answer::No);   // leave the host open
  p.ui.QueueAnswer(Answer::Yes);  // overwrite
  EXPECT_EQ(Install(), (std::vector<std::string>{kRunning, kOverwrite, "复制包装支持库成功!"}));
  ASSERT_EQ(p.ui.messages.size(), 3u);
  for (int i : {0, 1}) {
    EXPECT_EQ(p.ui.messages[i].request.buttons, MessageButtons::YesNo);
    EXPECT_EQ(p.ui.messages[i].request.title, "询问");
  }
  EXPECT_EQ(p.ui.messages[0].request.defaultButton, 1);
  EXPECT_EQ(p.ui.messages[1].request.defaultButton, 2);

  // A no that ends the install shows nothing more; a failure is shown.
  p.hostWindow.running = false;
  p.ui.QueueAnswer(Answer::No);
  EXPECT_EQ(Install(), std::vector<std::string>{kOverwrite});
  p.files.Put(kChosen, "@@ x\r\n");
  EXPECT_EQ(Install(), std::vector<std::string>{"指定包装支持库文件无效!"});
}

}  // namespace
}  // namespace ocx
