// Registering and unregistering OCX files through their own
// self-registration entry points.
#include "catalogue/catalogue.h"

namespace ocx {

namespace {

// Loads the server, calls its parameterless entry point and frees it again;
// true only when all three worked and the entry point reported success.
bool RunServerEntryPoint(ModulePort& modules, const std::string& path, const std::string& name,
                         ServerCallDetail* detail) {
  ServerCallDetail ignored;
  ServerCallDetail& step = detail ? *detail : ignored;
  step = ServerCallDetail();
  step.failedAt = ServerCallDetail::Step::Load;
  if (path.empty()) return false;
  UniqueModule module(modules.LoadModule(path), {&modules});
  if (!module) return false;
  step.failedAt = ServerCallDetail::Step::Export;
  if (!modules.CallEntryPoint(module.get(), name, &step.result)) return false;
  step.failedAt = step.result >= 0 ? ServerCallDetail::Step::None : ServerCallDetail::Step::Result;
  return step.result >= 0;
}

}  // namespace

Outcome RegisterServer(ModulePort& modules, const std::string& path, ServerCallDetail* detail) {
  if (!RunServerEntryPoint(modules, path, "DllRegisterServer", detail))
    return Outcome::Failed("指定文件不是OCX组件或注册失败！");
  return Outcome::Done("注册指定OCX组件成功。");
}

std::string UnregisterQuestion(const std::string& serverPath) {
  return "您确定要取消OCX组件“" + serverPath + "”在Windows系统中的注册登记吗？";
}

Outcome UnregisterServer(ModulePort& modules, const std::string& path, ServerCallDetail* detail) {
  if (!RunServerEntryPoint(modules, path, "DllUnregisterServer", detail))
    return Outcome::Failed("取消注册失败！");
  return Outcome::Done("取消指定OCX组件的注册信息成功。");
}

}  // namespace ocx
