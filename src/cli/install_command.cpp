// install: the window's checks, with options in place of its questions.
#include "cli/command_support.h"
#include "cli/commands.h"
#include "package/host_lookup.h"
#include "package/installer.h"
#include "text/gbk.h"

namespace ocx::cli {

namespace {

// Answers yes where an option says so; otherwise stops, keeping the
// question and the option that would have answered it. A running host is
// only advice in the window, where the copy goes on after No; here nothing
// is copied unless --close-host says to close it first.
class OptionInstallQuestions : public InstallQuestions {
 public:
  explicit OptionInstallQuestions(const CommandArgs& args) : args_(args) {}
  InstallAnswer Ask(const InstallQuestion& question) override {
    struct Answering {
      InstallQuestionKind kind;
      bool CommandArgs::*given;
      const char* option;
    };
    static const Answering kOptions[] = {
        {InstallQuestionKind::CloseHost, &CommandArgs::closeHost, "--close-host"},
        {InstallQuestionKind::Overwrite, &CommandArgs::overwrite, "--overwrite"},
        {InstallQuestionKind::Duplicate, &CommandArgs::replaceDuplicate, "--replace-duplicate"},
    };
    for (const Answering& answering : kOptions) {
      if (answering.kind != question.kind) continue;
      if (args_.*(answering.given)) return InstallAnswer::Yes;
      question_ = question.text;
      option_ = answering.option;
    }
    return InstallAnswer::Stop;
  }
  const std::string& Question() const { return question_; }
  const char* Option() const { return option_; }

 private:
  const CommandArgs& args_;
  std::string question_;
  const char* option_ = "";
};

}  // namespace

int RunInstall(const CommandArgs& args, Platform& platform, CommandOutput& output) {
  const std::string& path = args.operands.front();
  const std::string doing = "安装 " + path;
  InstallPorts ports{platform.registry, platform.files, platform.hostWindow, platform.system};

  // A folder given by hand stands in for the host's registry entry; the
  // checks after it are the same.
  std::string directory = args.hostDirectory;
  if (!directory.empty()) {
    if (!platform.files.FolderExists(directory)) {
      ReportFailure(output, "Tolvan的支持库目录 " + directory + " 不存在!", doing);
      return kExitFailed;
    }
    if (gbk::LastChars(directory, 1) != "\\") directory += '\\';
  }
  OptionInstallQuestions questions(args);
  Outcome outcome = InstallPackage(ports, path, questions, directory);
  if (outcome.cancelled()) return StopForOption(output, questions.Question(), questions.Option());
  if (outcome.failed()) {
    std::string message = outcome.message;
    if (message == HostNotFoundMessage())
      message += "\r\n也可以用选项 --host-dir 目录 指定要安装到的Tolvan支持库目录。";
    ReportFailure(output, message, doing + WhyNotRead(platform, path));
    return kExitFailed;
  }
  if (directory.empty()) directory = HostLibraryDirectory(platform.registry);
  output.Out(ConsoleLines(outcome.message, path + " → " + directory));
  return kExitDone;
}

}  // namespace ocx::cli
