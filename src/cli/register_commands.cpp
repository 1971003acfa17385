// register and unregister: the catalogue's own registration, as the window
// runs it, with the window's messages and, on failure, where it stopped.
#include <cstdio>

#include "catalogue/catalogue.h"
#include "cli/command_support.h"
#include "cli/commands.h"
#include "platform/path.h"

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

int RunRegister(const CommandArgs& args, Platform& platform, CommandOutput& output) {
  const std::string& typed = args.operands.front();
  const std::string path = TypedFile(typed);
  ServerCallDetail detail;
  Outcome outcome = RegisterServer(platform.modules, path, &detail);
  if (!outcome.ok()) {
    ReportFailure(output, outcome.message,
                  "注册 " + typed + "：" + Reason(platform, path, "DllRegisterServer", detail));
    return kExitFailed;
  }
  output.Out(outcome.message + "（" + typed + "）\n");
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
    if (!ServerOfClass(platform.registry, classId, &path)) {
      ReportFailure(output, "取消注册失败！",
                    "取消注册类标识 " + classId + "：注册表中没有 HKEY_CLASSES_ROOT\\CLSID\\" +
                        classId + "\\InprocServer32");
      return kExitFailed;
    }
    doing = "取消注册类标识 " + classId + " 的组件 " + path;
    shown = path;
  }
  // The window asks before it removes a registration; here the option answers.
  if (!args.yes) return StopForOption(output, UnregisterQuestion(shown), "--yes");
  ServerCallDetail detail;
  Outcome outcome = UnregisterServer(platform.modules, path, &detail);
  if (!outcome.ok()) {
    ReportFailure(output, outcome.message,
                  doing + "：" + Reason(platform, path, "DllUnregisterServer", detail));
    return kExitFailed;
  }
  output.Out(outcome.message + "（" + shown + "）\n");
  return kExitDone;
}

}  // namespace ocx::cli
