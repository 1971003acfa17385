// Registering and unregistering OCX files through their own
// self-registration entry points.
#include "catalogue/catalogue.h"

namespace ocx {

namespace {

// Loads the server, calls its parameterless entry point and frees it again;
// true only when all three worked and the entry point reported success.
bool RunServerEntryPoint(ModulePort& modules, const std::string& path, const std::string& name) {
  if (path.empty()) return false;
  UniqueModule module(modules.LoadModule(path), {&modules});
  if (!module) return false;
  HResult result = 0;
  return modules.CallEntryPoint(module.get(), name, &result) && result >= 0;
}

}  // namespace

Outcome RegisterServer(ModulePort& modules, const std::string& path) {
  if (!RunServerEntryPoint(modules, path, "DllRegisterServer"))
    return Outcome::Failed("指定文件不是OCX组件或注册失败！");
  return Outcome::Done("注册指定OCX组件成功。");
}

Outcome UnregisterServer(ModulePort& modules, const std::string& path) {
  if (!RunServerEntryPoint(modules, path, "DllUnregisterServer"))
    return Outcome::Failed("取消注册失败！");
  return Outcome::Done("取消指定OCX组件的注册信息成功。");
}

}  // namespace ocx
