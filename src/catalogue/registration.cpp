// Registering and unregistering OCX files through their own
// self-registration entry points, for the machine or the current user.
#include "catalogue/catalogue.h"

#include <optional>

namespace ocx {

namespace {

constexpr HResult kAccessDenied = static_cast<HResult>(0x80070005u);
constexpr HResult kSelfRegClass = static_cast<HResult>(0x80040201u);    // SELFREG_E_CLASS
constexpr HResult kSelfRegTypeLib = static_cast<HResult>(0x80040200u);  // SELFREG_E_TYPELIB

// HKEY_CLASSES_ROOT sent to the user's classes while it lives.
class UserClassesRedirect {
 public:
  explicit UserClassesRedirect(RegistryPort& registry)
      : registry_(registry), on_(registry.RedirectClassesToUser()) {}
  ~UserClassesRedirect() {
    if (on_) registry_.RestoreClassesRoot();
  }
  UserClassesRedirect(const UserClassesRedirect&) = delete;
  UserClassesRedirect& operator=(const UserClassesRedirect&) = delete;
  bool on() const { return on_; }

 private:
  RegistryPort& registry_;
  bool on_;
};

// Loads the server, calls its parameterless entry point and frees it again;
// true only when all three worked and the entry point reported success.
bool RunServerEntryPoint(const RegistrationPorts& ports, const std::string& path,
                         const std::string& name, RegistrationScope scope,
                         ServerCallDetail* detail) {
  ServerCallDetail ignored;
  ServerCallDetail& step = detail ? *detail : ignored;
  step = ServerCallDetail();
  step.failedAt = ServerCallDetail::Step::Load;
  if (path.empty()) return false;
  UniqueModule module(ports.modules.LoadModule(path), {&ports.modules});
  if (!module) return false;
  step.failedAt = ServerCallDetail::Step::Redirect;
  std::optional<UserClassesRedirect> redirect;
  if (scope == RegistrationScope::User) {
    redirect.emplace(ports.registry);
    if (!redirect->on()) return false;
  }
  step.failedAt = ServerCallDetail::Step::Export;
  if (!ports.modules.CallEntryPoint(module.get(), name, &step.result)) return false;
  step.failedAt = step.result >= 0 ? ServerCallDetail::Step::None : ServerCallDetail::Step::Result;
  return step.result >= 0;
}

// What follows the message of a registration for the current user alone; a
// machine-wide one says nothing more, as before.
std::string ScopeNote(RegistrationScope scope, const char* consequence) {
  if (scope == RegistrationScope::Machine) return std::string();
  return std::string("\r\n\r\n注册范围：仅当前用户（HKEY_CURRENT_USER\\Software\\Classes）") +
         consequence;
}

}  // namespace

Outcome RegisterServer(const RegistrationPorts& ports, const std::string& path,
                       RegistrationScope scope, ServerCallDetail* detail) {
  if (!RunServerEntryPoint(ports, path, "DllRegisterServer", scope, detail))
    return Outcome::Failed("指定文件不是OCX组件或注册失败！");
  return Outcome::Done("注册指定OCX组件成功。" +
                       ScopeNote(scope, "，本机的其他用户不能使用此组件。"));
}

std::string UnregisterQuestion(const std::string& serverPath) {
  return "您确定要取消OCX组件“" + serverPath + "”在Windows系统中的注册登记吗？";
}

Outcome UnregisterServer(const RegistrationPorts& ports, const std::string& path,
                         RegistrationScope scope, ServerCallDetail* detail) {
  if (!RunServerEntryPoint(ports, path, "DllUnregisterServer", scope, detail))
    return Outcome::Failed("取消注册失败！");
  return Outcome::Done("取消指定OCX组件的注册信息成功。" + ScopeNote(scope, "。"));
}

bool RegisterForUserMayHelp(const ServerCallDetail& detail, bool elevated) {
  if (detail.failedAt != ServerCallDetail::Step::Result) return false;
  return !elevated || detail.result == kAccessDenied || detail.result == kSelfRegClass ||
         detail.result == kSelfRegTypeLib;
}

std::string RegisterForUserQuestion() {
  return "没有为本机所有用户注册组件的权限（需要以管理员身份运行）。\r\n\r\n"
         "请问是否只为当前用户注册此组件？这不需要管理员权限，但本机的其他用户不能使用它。";
}

const char* ScopeName(RegistrationScope scope) {
  return scope == RegistrationScope::User ? "当前用户" : "本机";
}

}  // namespace ocx
