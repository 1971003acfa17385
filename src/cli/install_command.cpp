// install: the window's checks, with options in place of its questions.
#include "cli/commands.h"
#include "package/host_lookup.h"
#include "package/installer.h"

namespace ocx::cli {

namespace {

const char kCloseHostQuestion[] =
    "Tolvan系统正在运行，强烈建议在安装新的支持库前先将其退出，请问您要将Tolvan系统关闭吗？";

// Answers yes where an option says so; otherwise no, keeping the question
// and the option that would have answered it.
class OptionInstallQuestions : public InstallQuestions {
 public:
  explicit OptionInstallQuestions(const CommandArgs& args) : args_(args) {}
  bool CloseRunningHost() override { return args_.closeHost; }
  bool Overwrite(const std::string&) override {
    if (args_.overwrite) return true;
    Stop("指定包装支持库文件已经在系统中存在，请问是否覆盖？", "--overwrite");
    return false;
  }
  bool AcceptDuplicate(const std::string& other) override {
    if (args_.replaceDuplicate) return true;
    Stop("发现系统中已经存在与当前包装支持库指向同一OCX组件的支持库文件，其文件名为 " + other +
             " ，如果强行复制本文件，将会产生指向同一组件的重复包装支持库，请问您是否继续？",
         "--replace-duplicate");
    return false;
  }
  const std::string& Question() const { return question_; }
  const char* Option() const { return option_; }

 private:
  void Stop(const std::string& question, const char* option) {
    question_ = question;
    option_ = option;
  }
  const CommandArgs& args_;
  std::string question_;
  const char* option_ = "";
};

}  // namespace

int RunInstall(const CommandArgs& args, Platform& platform, CommandOutput& output) {
  const std::string& path = args.operands.front();
  const std::string doing = "安装 " + path;
  InstallPorts ports{platform.registry, platform.files, platform.hostWindow, platform.system};

  // The window's order of checks. A running host is only a question there
  // and the copy goes on; here nothing is copied unless --close-host says
  // to close it first.
  std::string clsid;
  if (!ReadPackageClsid(platform.files, platform.system, path, &clsid)) {
    ReportFailure(output, "读取指定包装支持库文件失败!", doing);
    return kExitFailed;
  }
  if (clsid.empty()) {
    ReportFailure(output, "指定包装支持库文件无效!", doing);
    return kExitFailed;
  }
  const std::string directory = HostLibraryDirectory(platform.registry);
  if (!directory.empty() && !args.closeHost && platform.hostWindow.Find(kHostWindowClass))
    return StopForOption(output, kCloseHostQuestion, "--close-host");

  OptionInstallQuestions questions(args);
  Outcome outcome = InstallPackageFile(ports, path, clsid, questions);
  if (outcome.cancelled()) return StopForOption(output, questions.Question(), questions.Option());
  if (outcome.failed()) {
    ReportFailure(output, outcome.message, doing);
    return kExitFailed;
  }
  output.Out(outcome.message + "（" + path + " → " + directory + "）\n");
  return kExitDone;
}

}  // namespace ocx::cli
