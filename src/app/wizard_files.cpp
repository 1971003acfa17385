// Saving, loading and installing package files from the wizard: the file
// dialogs and questions around the package subsystem.
#include <functional>
#include <utility>

#include "app/wizard_dialog.h"
#include "package/host_lookup.h"
#include "package/installer.h"
#include "package/package_compare.h"
#include "package/package_file.h"
#include "path/path_parts.h"

namespace ocx {

namespace {

// The install questions asked of the person at the wizard.
class WindowInstallQuestions : public InstallQuestions {
 public:
  explicit WindowInstallQuestions(std::function<Answer(const std::string&, int)> ask)
      : ask_(std::move(ask)) {}
  InstallAnswer Ask(const InstallQuestion& question) override {
    return ask_(question.text, question.defaultButton) == Answer::Yes ? InstallAnswer::Yes
                                                                      : InstallAnswer::No;
  }

 private:
  std::function<Answer(const std::string&, int)> ask_;
};

// Items the control no longer has, or members the file lacks though it
// names some: a file that names no member at all was never made for one.
bool MadeForAnotherVersion(const PackageComparison& comparison) {
  int inFile = 0;
  for (const KindComparison& kind : comparison.kinds) {
    if (!kind.stale.empty()) return true;
    inFile += kind.inFile;
  }
  return inFile > 0 && comparison.StaleOrMissing();
}

// The comparison as `check` prints it, its key lists cut short for a box.
std::string OtherVersionQuestion(const std::string& path, const Document& document,
                                 const PackageComparison& comparison) {
  std::string report = ComparisonReport(document, comparison, 8);
  std::string lines;
  for (char c : report) {
    if (c == '\n') lines += '\r';
    lines += c;
  }
  return "组件包装支持库文件 " + path +
         " 与本机已注册的组件不一致，可能是为此组件的另一个版本制作的：\r\n\r\n" + lines +
         "\r\n过期的项目在保存时删去；缺少的是组件的新成员，已经加入，还没有中文名的请在第三步命名。"
         "\r\n\r\n是否继续编辑此支持库？";
}

}  // namespace

bool WizardDialog::SavePackage() {
  if (!document_.Loaded()) return true;
  FileDialogRequest request;
  request.save = true;
  request.title = "请输入欲存放到的组件包装支持库文件名：";
  request.filter = kPackageFilter;
  request.defaultExtension = "opk";
  // A proposed path in a folder the user cannot write (a package loaded from
  // the program's folder) keeps only its name.
  request.initialName = packagePath_;
  const std::string proposedFolder = FolderOf(packagePath_);
  if (!proposedFolder.empty() && !platform_.files.CanWriteIn(proposedFolder))
    request.initialName = FileNameOf(packagePath_);
  request.initialFolder = folders_.StartFolder(FileKind::Package);
  request.flags = kFileHideReadOnly | kFileOverwritePrompt;
  std::string path;
  if (!platform_.ui.ChooseFile(request, &path)) return false;
  folders_.Remember(FileKind::Package, path);
  packagePath_ = path;

  Outcome saved = SavePackageFile(platform_.files, packagePath_, document_, &memory_);
  if (!saved.ok()) {
    ShowWarning(saved.message);
    return false;
  }
  modified_ = false;

  std::string directory = HostLibraryDirectory(platform_.registry);
  // Without a host nothing else follows the save: the window's title says
  // where the file went, before the step's title (until the step changes),
  // with no box to answer.
  if (directory.empty()) {
    const std::string kSavedTo = "已保存到 ", kSeparator = " —— ";
    std::string caption = Window().Caption();
    if (caption.rfind(kSavedTo, 0) == 0 && caption.find(kSeparator) != std::string::npos)
      caption.erase(0, caption.find(kSeparator) + kSeparator.size());
    Window().SetCaption(kSavedTo + packagePath_ + kSeparator + caption);
    return true;
  }
  if (AskQuestion(
          "    指定组件包装支持库文件已经保存成功，这是一个纯文本文件，您可以使用文本编辑器打开后"
          "根据里面的说明信息直接修改其内容。\r\n\r\n"
          "    请问您是否希望现在即将此文件复制到Tolvan系统支持库目录 " +
              directory + " 中以便让Tolvan载入使用？",
          2) == Answer::Yes) {
    InstallWithQuestions(packagePath_, &document_.component.clsid);
  }
  return true;
}

void WizardDialog::LoadPackage() {
  std::string path;
  if (!ChooseExistingFile(FileKind::Package, "请输入欲打开的组件包装支持库文件名：", kPackageFilter,
                          "opk", &path))
    return;
  if (!AskToSave()) return;

  // The old component is gone whatever the file holds: its page is emptied
  // and the window painted again where the file dialog was, before the wait.
  ForgetDocument();
  page_.Fill(Window());
  Window().UpdateNow();
  ComparedPackage compared;
  {
    WaitCursor wait(platform_.ui);
    // Rows the file does not name are filled as a fresh load fills them; a
    // name of the file that is the one the glossary proposes stays a proposal.
    compared = LoadPackageCompared(PackagePorts{platform_.files, platform_.registry,
                                                platform_.modules, platform_.controls,
                                                platform_.system},
                                   path, &memory_, &glossary_);
  }
  PackageReadResult& read = compared.read;
  // A file made for another version of the control: what changed is said
  // before the second step, and the user may leave it unopened.
  if (read.outcome.ok() && MadeForAnotherVersion(compared.comparison) &&
      AskQuestion(OtherVersionQuestion(path, read.document, compared.comparison), 1) != Answer::Yes)
    read.document.Clear();
  if (read.outcome.ok()) document_ = std::move(read.document);

  // The step the load ends on is shown whole before any message about it.
  page_.Fill(Window());
  if (document_.Loaded()) {
    packagePath_ = path;
    step_ = WizardStep::DescribeComponent;
  } else {
    step_ = WizardStep::ChooseControl;
  }
  ShowStep();
  if (!read.outcome.ok()) {
    Window().UpdateNow();
    ShowWarning(read.outcome.message);
  } else if (read.loss.replaced > 0) {
    // Saving writes the file again in GBK: it is kept as it was first.
    Window().UpdateNow();
    ShowNotice(ReplacedCharactersNotice("组件包装支持库文件", path, read.loss,
                                        KeepOriginal(platform_.files, path, "non-gbk")));
  }
}

void WizardDialog::InstallPackage() {
  std::string path;
  if (!ChooseExistingFile(FileKind::Package, "请输入欲安装的组件包装支持库文件名：", kPackageFilter,
                          "opk", &path))
    return;
  InstallWithQuestions(path, nullptr);
}

void WizardDialog::InstallWithQuestions(const std::string& path, const std::string* clsid) {
  WindowInstallQuestions questions([this](const std::string& text, int defaultButton) {
    return AskQuestion(text, defaultButton);
  });
  InstallPorts ports{platform_.registry, platform_.files, platform_.hostWindow, platform_.system};
  Outcome outcome = clsid ? InstallPackageFile(ports, path, *clsid, questions)
                          : ocx::InstallPackage(ports, path, questions);
  if (!outcome.cancelled()) ShowWarning(outcome.message);
}

}  // namespace ocx
