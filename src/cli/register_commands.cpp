// register and unregister: the module's own self-registration entry points,
// with the window's messages and, on failure, what exactly went wrong.
#include <cstdint>
#include <cstdio>

#include "cli/commands.h"
#include "platform/registry_port.h"

namespace ocx::cli {

namespace {

std::string HexResult(HResult result) {
  char text[16];
  std::snprintf(text, sizeof(text), "0x%08X", static_cast<unsigned>(result));
  return text;
}

// Loads the server, calls the entry point and frees it; empty on success,
// otherwise the reason.
std::string RunServerEntryPoint(Platform& platform, const std::string& path,
                                const std::string& name) {
  ModulePort& modules = platform.modules;
  UniqueModule module(modules.LoadModule(path), {&modules});
  // Asked only after the load failed: the loader also searches beyond the
  // current folder.
  if (!module) return platform.files.Exists(path) ? "文件不能作为模块载入" : "找不到文件";
  HResult result = 0;
  if (!modules.CallEntryPoint(module.get(), name, &result)) return "模块没有导出 " + name;
  if (result < 0) return name + " 返回 " + HexResult(result);
  return std::string();
}

// The in-process server registered for the class, as its InprocServer32 key
// names it (quotes around a path with spaces taken off).
bool ServerOfClass(RegistryPort& registry, const std::string& classId, std::string* path) {
  UniqueRegistryKey key = OpenKeyHeld(registry, RegistryRoot::ClassesRoot, 0, "CLSID\\" + classId);
  if (!key) return false;
  std::string value;
  if (!registry.QueryDefaultValue(key.get(), "InprocServer32", &value)) return false;
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
    value = value.substr(1, value.size() - 2);
  if (value.empty()) return false;
  *path = value;
  return true;
}

}  // namespace

int RunRegister(const CommandArgs& args, Platform& platform, CommandOutput& output) {
  const std::string& path = args.operands.front();
  std::string reason = RunServerEntryPoint(platform, path, "DllRegisterServer");
  if (!reason.empty()) {
    ReportFailure(output, "指定文件不是OCX组件或注册失败！", "注册 " + path + "：" + reason);
    return kExitFailed;
  }
  output.Out("注册指定OCX组件成功。（" + path + "）\n");
  return kExitDone;
}

int RunUnregister(const CommandArgs& args, Platform& platform, CommandOutput& output) {
  const std::string& target = args.operands.front();
  std::string path = target;
  std::string classId;
  std::string doing = "取消注册 " + target;
  if (ParseClassId(target, &classId)) {
    if (!ServerOfClass(platform.registry, classId, &path)) {
      ReportFailure(output, "取消注册失败！",
                    "取消注册类标识 " + classId + "：注册表中没有 HKEY_CLASSES_ROOT\\CLSID\\" +
                        classId + "\\InprocServer32");
      return kExitFailed;
    }
    doing = "取消注册类标识 " + classId + " 的组件 " + path;
  }
  std::string reason = RunServerEntryPoint(platform, path, "DllUnregisterServer");
  if (!reason.empty()) {
    ReportFailure(output, "取消注册失败！", doing + "：" + reason);
    return kExitFailed;
  }
  output.Out("取消指定OCX组件的注册信息成功。（" + path + "）\n");
  return kExitDone;
}

}  // namespace ocx::cli
