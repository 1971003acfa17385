#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/commands.h"
#include "fakes/headless_output.h"
#include "fakes/headless_platform.h"

namespace ocx::cli {
namespace {

constexpr RegistryRoot kCr = RegistryRoot::ClassesRoot;
constexpr HResult kOk = 0;
// E_FAIL, the general COM failure; messages print it back as 0x80004005.
constexpr HResult kFail = static_cast<HResult>(0x80004005u);
const std::string kClsid = "{5DCB109C-5D1A-42FE-B85C-06F8FD07AF21}";
const std::string kServer = "C:\\组件\\gauge.ocx";

class CliRegister : public ::testing::Test {
 protected:
  // A server whose entry points write and remove its class, as real ones do.
  HeadlessModules::Module& AddServer(const std::string& path) {
    // The returned reference lets a test swap an entry point after the defaults are set. The
    // lambdas take `path` by value because the caller may pass a temporary string, and reach the
    // registry through `this`, which outlives them as the fixture.
    HeadlessModules::Module& module = p.modules.Add(path);
    module.entryPoints["DllRegisterServer"] = [this, path] {
      p.registry.SetDefault(kCr, "CLSID\\" + kClsid + "\\InprocServer32", path);
      return kOk;
    };
    module.entryPoints["DllUnregisterServer"] = [this] {
      p.registry.DeleteTree(kCr, "CLSID\\" + kClsid);
      return kOk;
    };
    return module;
  }
  // Looks for the class key only, not for InprocServer32 beneath it, so a class without a server
  // still counts. The key is closed again because Run expects no open keys after a command.
  bool Registered() {
    RegistryKey key = p.registry.OpenKey(kCr, 0, "CLSID\\" + kClsid);
    if (key != 0) p.registry.CloseKey(key);
    return key != 0;
  }
  // Every command run here, failing ones included, must release its modules and registry keys and
  // balance its OLE initialization. Run does not empty `output`; a test comparing the text of a
  // second command clears it first.
  int Run(const std::vector<std::string>& arguments) {
    int code = RunCommandLine(arguments, p.platform, output);
    EXPECT_EQ(p.modules.OpenModules(), 0);
    EXPECT_EQ(p.registry.OpenKeyCount(), 0);
    EXPECT_EQ(p.system.oleInitialized, 0);
    return code;
  }

  HeadlessPlatform p;
  HeadlessOutput output;
};

TEST_F(CliRegister, RegisterAndUnregisterByFile) {
  AddServer(kServer);
  EXPECT_EQ(Run({"register", kServer}), kExitDone);
  EXPECT_TRUE(Registered());
  EXPECT_EQ(output.out, "注册指定OCX组件成功。（" + kServer + "）\n");
  EXPECT_EQ(output.err, "");

  output.out.clear();
  EXPECT_EQ(Run({"unregister", kServer, "--yes"}), kExitDone);
  EXPECT_FALSE(Registered());
  EXPECT_EQ(output.out, "取消指定OCX组件的注册信息成功。（" + kServer + "）\n");
  EXPECT_EQ(output.err, "");
}

// The command line carries only the class identifier, so the path in the success message must come
// from the InprocServer32 value written by the registration.
TEST_F(CliRegister, UnregisterByClassIdFindsTheServerInTheRegistry) {
  AddServer(kServer);
  ASSERT_EQ(Run({"register", kServer}), kExitDone);
  output.out.clear();
  // Lower case and without braces names the same class.
  EXPECT_EQ(Run({"unregister", "5dcb109c-5d1a-42fe-b85c-06f8fd07af21", "--yes"}), kExitDone);
  EXPECT_FALSE(Registered());
  EXPECT_EQ(output.out, "取消指定OCX组件的注册信息成功。（" + kServer + "）\n");
}

// The module is known only under the path without quotes. Looking it up with the registry value as
// it stands would find nothing, and the class key would stay.
TEST_F(CliRegister, AQuotedServerPathIsTakenWithoutItsQuotes) {
  AddServer("C:\\Program Files\\gauge.ocx");
  p.registry.SetDefault(kCr, "CLSID\\" + kClsid + "\\InprocServer32",
                        "\"C:\\Program Files\\gauge.ocx\"");
  EXPECT_EQ(Run({"unregister", kClsid, "--yes"}), kExitDone);
  EXPECT_FALSE(Registered());
}

TEST_F(CliRegister, FailuresShowTheWindowsMessageAndWhatWasDone) {
  p.modules.Add("C:\\none.dll");  // loads, but exports neither entry point
  // Present as a file but not as a module, which separates "cannot be loaded" from the "file not
  // found" of missing.ocx.
  p.files.Put("C:\\text.ocx", "not a module");
  p.modules.Add("C:\\fails.ocx").entryPoints["DllRegisterServer"] = [] { return kFail; };
  // Adding the same path again has to give back the existing module with its first entry point
  // kept: the cases below expect 0x80004005 from registering as well as from unregistering.
  p.modules.Add("C:\\fails.ocx").entryPoints["DllUnregisterServer"] = [] { return kFail; };
  p.registry.CreateKey(kCr, "CLSID\\" + kClsid);  // a class without a server key

  struct Case {
    std::vector<std::string> arguments;
    std::string err;
  };
  // The last two cases leave out --yes and still expect the lookup error, not the question: a
  // class with no server path fails before anything is asked.
  const Case cases[] = {
      {{"register", "C:\\missing.ocx"},
       "指定文件不是OCX组件或注册失败！（注册 C:\\missing.ocx：找不到文件）\n"},
      {{"register", "C:\\text.ocx"},
       "指定文件不是OCX组件或注册失败！（注册 C:\\text.ocx：文件不能作为模块载入）\n"},
      {{"register", "C:\\none.dll"},
       "指定文件不是OCX组件或注册失败！（注册 C:\\none.dll：模块没有导出 DllRegisterServer）\n"},
      {{"register", "C:\\fails.ocx"},
       "指定文件不是OCX组件或注册失败！（注册 C:\\fails.ocx：DllRegisterServer 返回 "
       "0x80004005）\n"},
      {{"unregister", "C:\\fails.ocx", "--yes"},
       "取消注册失败！（取消注册 C:\\fails.ocx：DllUnregisterServer 返回 0x80004005）\n"},
      {{"unregister", "C:\\none.dll", "--yes"},
       "取消注册失败！（取消注册 C:\\none.dll：模块没有导出 DllUnregisterServer）\n"},
      {{"unregister", kClsid},
       "取消注册失败！（取消注册类标识 " + kClsid + "：注册表中没有 HKEY_CLASSES_ROOT\\CLSID\\" +
           kClsid + "\\InprocServer32）\n"},
      {{"unregister", "{00000000-0000-0000-0000-000000000001}"},
       "取消注册失败！（取消注册类标识 {00000000-0000-0000-0000-000000000001}：注册表中没有 "
       "HKEY_CLASSES_ROOT\\CLSID\\{00000000-0000-0000-0000-000000000001}\\InprocServer32）\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[1]);
    output = HeadlessOutput();
    EXPECT_EQ(Run(c.arguments), kExitFailed);
    EXPECT_EQ(output.out, "");
    EXPECT_EQ(output.err, c.err);
  }
}

TEST_F(CliRegister, AClassWhoseServerFailsNamesBothClassAndFile) {
  p.modules.Add(kServer).entryPoints["DllUnregisterServer"] = [] { return kFail; };
  p.registry.SetDefault(kCr, "CLSID\\" + kClsid + "\\InprocServer32", kServer);
  EXPECT_EQ(Run({"unregister", kClsid, "--yes"}), kExitFailed);
  EXPECT_EQ(output.err, "取消注册失败！（取消注册类标识 " + kClsid + " 的组件 " + kServer +
                            "：DllUnregisterServer 返回 0x80004005）\n");
}

// Without --yes the command fails, changes nothing and puts the question on standard error. The
// text is the same for both targets, so a class identifier is resolved to its server's path before
// the question is worded.
TEST_F(CliRegister, UnregisterStopsAtTheWindowsQuestionUntilYesAnswersIt) {
  AddServer(kServer);
  ASSERT_EQ(Run({"register", kServer}), kExitDone);
  for (const std::string& target : {kServer, kClsid}) {
    SCOPED_TRACE(target);
    output = HeadlessOutput();
    EXPECT_EQ(Run({"unregister", target}), kExitFailed);
    EXPECT_TRUE(Registered());
    EXPECT_EQ(output.out, "");
    EXPECT_EQ(output.err, "您确定要取消OCX组件“" + kServer +
                              "”在Windows系统中的注册登记吗？\n命令行下不提问：加上选项 --yes "
                              "即回答“是”。\n");
  }
}

// The texts are near misses: 31 digits instead of 32, 32 digits without hyphens, the same in
// braces, and one lacking its last group. The last two are built from the registered class's own
// digits, so the closing check shows that neither was accepted as that class.
TEST_F(CliRegister, AMalformedClassIdIsAUsageErrorUnlessSuchAFileExists) {
  AddServer(kServer);
  ASSERT_EQ(Run({"register", kServer}), kExitDone);
  for (const char* text :
       {"{8856F961-340A-11D0-A96B-00C04FD705A}", "8856F961340A11D0A96B00C04FD705A2",
        "{5DCB109C5D1A42FEB85C06F8FD07AF21}", "5DCB109C-5D1A-42FE-B85C"}) {
    // The first element spells out its type so that the list's element type can be deduced; the
    // second may then be bare braces. Both commands must refuse the operand with the same words.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"unregister", text, "--yes"}, {"wrap", text}}) {
      SCOPED_TRACE(arguments[0] + " " + text);
      output = HeadlessOutput();
      EXPECT_EQ(Run(arguments), kExitUsage);
      EXPECT_EQ(output.err, std::string("ocxwrap: 类标识“") + text +
                                "”格式不正确：应为 {xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}，"
                                "共32位十六进制数字，按8-4-4-4-12用“-”分开（大括号可省略）。\n"
                                "输入 ocxwrap help 查看用法。\n");
    }
  }
  EXPECT_TRUE(Registered());
}

// Braces at both ends are enough to make a text malformed rather than a file name, as `{not a
// class}` shows, but a suffix or a leading path makes it a file. Without braces, the eight hex
// digits of `deadbeef` or `face-cafe` count as an attempt at an identifier, while the four of
// `beef` do not.
TEST(CliClassIdOperand, FileNamesStayFilesAndOnlyClassIdLikeTextIsMalformed) {
  const std::pair<const char*, ClassIdForm> cases[] = {
      {"{5dcb109c-5d1a-42fe-b85c-06f8fd07af21}", ClassIdForm::Valid},
      {"5DCB109C-5D1A-42FE-B85C-06F8FD07AF21", ClassIdForm::Valid},
      {"{8856F961-340A-11D0-A96B-00C04FD705A}", ClassIdForm::Malformed},
      {"{not a class}", ClassIdForm::Malformed},
      {"8856F961340A11D0A96B00C04FD705A2", ClassIdForm::Malformed},
      {"deadbeef", ClassIdForm::Malformed},
      {"gauge.ocx", ClassIdForm::NotClassId},
      {"{5DCB109C-5D1A-42FE-B85C-06F8FD07AF21}.ocx", ClassIdForm::NotClassId},
      {"C:\\{8856F961}\\gauge.ocx", ClassIdForm::NotClassId},
      {"beef", ClassIdForm::NotClassId},
      {"face-cafe", ClassIdForm::Malformed},
      {"grid", ClassIdForm::NotClassId},
      {"组件", ClassIdForm::NotClassId},
  };
  for (const auto& c : cases) {
    std::string braced;
    EXPECT_EQ(ReadClassIdOperand(c.first, &braced), c.second) << c.first;
  }
}

// Nine hex digits would read as a malformed identifier, like `deadbeef` above, but an existing
// file of that name wins. The module exists only as `.\deadbeef0`, so the command must load it
// under that form and not by the bare name.
TEST_F(CliRegister, AFileNamedLikeAClassIdIsStillTheFile) {
  AddServer(".\\deadbeef0");
  p.files.Put(".\\deadbeef0", "module");
  p.files.Put("deadbeef0", "module");
  EXPECT_EQ(Run({"unregister", "deadbeef0", "--yes"}), kExitDone);
  EXPECT_EQ(output.err, "");
}

TEST_F(CliRegister, UserRegistrationWritesTheUsersClassesOnlyAndUnregisteringRemovesThem) {
  constexpr HResult kAccessDenied = static_cast<HResult>(0x80070005u);
  HeadlessModules::Module& module = AddServer(kServer);
  // A copy, taken before the entry point is replaced; calling through the map inside the new
  // lambda would make it call itself.
  auto writes = module.entryPoints["DllRegisterServer"];
  // A machine-wide registration is refused, as for a standard user.
  module.entryPoints["DllRegisterServer"] = [this, writes] {
    // Succeeds only while the registry is redirected to the user's classes, so the plain run fails
    // and the --user run goes through.
    return p.registry.Redirected() ? writes() : kAccessDenied;
  };
  EXPECT_EQ(Run({"register", kServer}), kExitFailed);
  // The hint about --user belongs to the access-denied code; the 0x80004005 failures in the table
  // above expect none.
  EXPECT_EQ(output.err,
            "指定文件不是OCX组件或注册失败！（注册 " + kServer +
                "：DllRegisterServer 返回 0x80070005；没有管理员权限时可加上选项 --user "
                "只为当前用户注册）\n");

  output = HeadlessOutput();
  EXPECT_EQ(Run({"register", "--user", kServer}), kExitDone);
  EXPECT_EQ(output.out, "注册指定OCX组件成功。（" + kServer +
                            "）\n\n注册范围：仅当前用户（HKEY_CURRENT_USER\\Software\\Classes），"
                            "本机的其他用户不能使用此组件。\n");
  const std::string userKey = "Software\\Classes\\CLSID\\" + kClsid;
  EXPECT_TRUE(p.registry.HasKey(RegistryRoot::CurrentUser, userKey));
  EXPECT_FALSE(p.registry.HasMachineClassKey("CLSID\\" + kClsid));
  EXPECT_TRUE(Registered());  // seen through HKEY_CLASSES_ROOT
  // The redirection must end with the command, or later registry access in the same process would
  // still land in the user's classes.
  EXPECT_FALSE(p.registry.Redirected());

  output = HeadlessOutput();
  EXPECT_EQ(Run({"unregister", "--user", "--yes", kClsid}), kExitDone);
  EXPECT_FALSE(p.registry.HasKey(RegistryRoot::CurrentUser, userKey));
  EXPECT_FALSE(Registered());
  // With the class gone, a second try fails, and its message names the user's branch as the place
  // searched, not HKEY_CLASSES_ROOT.
  EXPECT_EQ(Run({"unregister", "--user", "--yes", kClsid}), kExitFailed);
  EXPECT_EQ(output.err, "取消注册失败！（取消注册类标识 " + kClsid +
                            "：注册表中没有 HKEY_CURRENT_USER\\Software\\Classes\\CLSID\\" +
                            kClsid + "\\InprocServer32）\n");
}

}  // namespace
}  // namespace ocx::cli
