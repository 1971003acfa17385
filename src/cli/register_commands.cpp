// register and unregister: the catalogue's own registration, as the window
// runs it, with the window's messages and, on failure, where it stopped.
#include <cstdio>

#include "catalogue/catalogue.h"
#include "cli/command_support.h"
#include "cli/commands.h"
#include "path/path.h"

namespace ocx::cli {

namespace {

std::string HexResult(HResult result) {
  char text[16];
  std::snprintf(text, sizeof(text), "0x%08X", static_cast<unsigned>(result));
  return text;
}

std::string Reason(Platform& platform, const std::string& path, const char* entryPoint,
                   const ServerCallDetail& detail) {
  switch (detail.failedAt) {
    case ServerCallDetail::Step::Load:
      // Asked only after the load failed: the loader also searches beyond
      // the current folder.
      return platform.files.Exists(path) ? "文件不能作为模块载入" : "找不到文件";
    case ServerCallDetail::Step::Redirect:
      return "不能把注册转到 HKEY_CURRENT_USER\\Software\\Classes";
    case ServerCallDetail::Step::Export:
      return std::string("模块没有导出 ") + entryPoint;
    case ServerCallDetail::Step::Result:
      return std::string(entryPoint) + " 返回 " + HexResult(detail.result);
    case ServerCallDetail::Step::None:
      break;
  }
  return std::string();
}

}  // namespace

// A file typed at the prompt lies in the current folder when it names none;
// said so, it is never looked for by its bare name in the library search.
static std::string TypedFile(const std::string& operand) {
  return HasFolder(operand) ? operand : ".\\" + operand;
}

RegistrationScope ScopeOf(const CommandArgs& args) {
  return args.forUser ? RegistrationScope::User : RegistrationScope::Machine;
}

int RunRegister(const CommandArgs& args, Platform& platform, CommandOutput& output) {
  const std::string& typed = args.operands.front();
  const std::string path = TypedFile(typed);
  ServerCallDetail detail;
  Outcome outcome = RegisterServer(RegistrationPorts{platform.modules, platform.registry}, path,
                                   ScopeOf(args), &detail);
  if (!outcome.ok()) {
    std::string reason = Reason(platform, path, "DllRegisterServer", detail);
    if (!args.forUser && RegisterForUserMayHelp(detail, platform.system.IsElevated()))
      reason += "；没有管理员权限时可加上选项 --user 只为当前用户注册";
    ReportFailure(output, outcome.message, "注册 " + typed + "：" + reason);
    return kExitFailed;
  }
  output.Out(ConsoleLines(outcome.message, typed));
  return kExitDone;
}

int RunUnregister(const CommandArgs& args, Platform& platform, CommandOutput& output) {
  const std::string& target = args.operands.front();
  std::string path = TypedFile(target);
  std::string shown = target;
  std::string classId;
  std::string doing = "取消注册 " + target;
  ClassIdForm form = ReadClassIdOperand(target, &classId);
  // A file of that name is what the user meant, however it looks.
  if (form == ClassIdForm::Malformed && !platform.files.Exists(path))
    return ReportUsageError(output, MalformedClassIdError(target));
  if (form == ClassIdForm::Valid) {
    const bool found =
        ServerOfClass(platform.registry, classId, &path,
                      args.forUser ? ClassLookup::UserClasses : ClassLookup::ClassesRoot);
    if (!found) {
      const std::string root =
          args.forUser ? "HKEY_CURRENT_USER\\Software\\Classes" : "HKEY_CLASSES_ROOT";
      ReportFailure(output, "取消注册失败！",
                    "取消注册类标识 " + classId + "：注册表中没有 " + root + "\\CLSID\\" + classId +
                        "\\InprocServer32");
      return kExitFailed;
    }
    doing = "取消注册类标识 " + classId + " 的组件 " + path;
    shown = path;
  }
  // The window asks before it removes a registration; here the option answers.
  if (!args.yes) return StopForOption(output, UnregisterQuestion(shown), "--yes");
  ServerCallDetail detail;
  Outcome outcome = UnregisterServer(RegistrationPorts{platform.modules, platform.registry}, path,
                                     ScopeOf(args), &detail);
  if (!outcome.ok()) {
    ReportFailure(output, outcome.message,
                  doing + "：" + Reason(platform, path, "DllUnregisterServer", detail));
    return kExitFailed;
  }
  output.Out(ConsoleLines(outcome.message, shown));
  return kExitDone;
}

}  // namespace ocx::cli
