// The console twin as a build script meets it: cmd.exe in the program's
// folder runs "ocxwrap ..." (the .com before the .exe), %ERRORLEVEL% carries
// the exit code, and output redirected to a file is GBK bytes.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "cli/command_line.h"
#include "fixtures/fixture_ids.h"
#include "fixtures/register.h"
#include "package_support.h"

namespace ocx {
namespace {

using wine_support::ReadFileBytes;
using wine_support::ScratchFolder;
using wine_support::WriteFileBytes;

struct RunResult {
  std::string code;  // %ERRORLEVEL% as the batch file echoed it
  DWORD processCode = 0;
  std::string out;
  std::string err;
};

// Waits for a process that should end by itself; a hung one is ended.
DWORD WaitAndClose(PROCESS_INFORMATION& process) {
  DWORD code = 0xDEAD;
  if (WaitForSingleObject(process.hProcess, 120000) != WAIT_OBJECT_0)
    TerminateProcess(process.hProcess, code);
  else
    GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code;
}

DWORD RunProcess(std::wstring commandLine) {
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process))
    return 0xBAD;
  return WaitAndClose(process);
}

class CliProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::UnregisterFixture(fixture::FixturePath(fixture::kOcxTestModule));
  }
  void TearDown() override {
    fixture::UnregisterFixture(fixture::FixturePath(fixture::kOcxTestModule));
  }

  // Types "ocxwrap ARGUMENTS" in cmd.exe in the program's folder, output and
  // errors redirected to files, as a build script would.
  RunResult Run(const std::string& arguments) {
    std::string folder = Narrow(scratch_.Wide());
    std::string batch =
        "@echo off\r\n"
        "cd /d \"" +
        Narrow(fixture::BinDirectory()) +
        "\"\r\n"
        "ocxwrap " +
        arguments + " >\"" + folder + "out.txt\" 2>\"" + folder +
        "err.txt\"\r\n"
        ">\"" +
        folder +
        "code.txt\" echo %ERRORLEVEL%\r\n"
        "exit /b %ERRORLEVEL%\r\n";
    std::wstring batchPath = scratch_.Wide() + L"run.bat";
    EXPECT_TRUE(WriteFileBytes(batchPath, batch));
    RunResult result;
    result.processCode = RunProcess(L"cmd.exe /c \"" + batchPath + L"\"");
    result.code = ReadFileBytes(scratch_.Wide() + L"code.txt");
    result.out = ReadFileBytes(scratch_.Wide() + L"out.txt");
    result.err = ReadFileBytes(scratch_.Wide() + L"err.txt");
    return result;
  }
  static bool GaugeRegistered() {
    HKEY key = nullptr;
    std::wstring path = L"CLSID\\" + Widen(fixture::kGauge.clsid) + L"\\InprocServer32";
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
      return false;
    RegCloseKey(key);
    return true;
  }
  // Windows text: "\n" ends become "\r\n", the bytes stay GBK.
  static std::string WindowsLines(const std::string& text) {
    std::string lines;
    for (char c : text) {
      if (c == '\n') lines += '\r';
      lines += c;
    }
    return lines;
  }

  ScratchFolder scratch_{L"ocxwrap-cli"};
};

TEST_F(CliProgram, HelpAndSlashQuestionPrintTheUsageAsGbkAndExit0) {
  for (const char* arguments : {"help", "/?"}) {
    SCOPED_TRACE(arguments);
    RunResult result = Run(arguments);
    EXPECT_EQ(result.code, "0\r\n");
    EXPECT_EQ(result.processCode, 0u);
    EXPECT_EQ(result.out, WindowsLines(cli::UsageText()));
    EXPECT_EQ(result.err, "");
  }
}

TEST_F(CliProgram, AUsageErrorGoesToStandardErrorWithCode2) {
  RunResult result = Run("wrap");
  EXPECT_EQ(result.code, "2\r\n");
  EXPECT_EQ(result.processCode, 2u);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            "ocxwrap: 命令 wrap 缺少参数：类标识或组件文件。\r\n输入 ocxwrap help 查看用法。\r\n");
}

TEST_F(CliProgram, RegistersAndUnregistersTheTestControl) {
  RunResult result = Run(fixture::kOcxTestModule);  // no command word
  EXPECT_EQ(result.code, "2\r\n");

  result = Run(std::string("register ") + fixture::kOcxTestModule);
  EXPECT_EQ(result.code, "0\r\n");
  EXPECT_EQ(result.out,
            std::string("注册指定OCX组件成功。（") + fixture::kOcxTestModule + "）\r\n");
  EXPECT_EQ(result.err, "");
  EXPECT_TRUE(GaugeRegistered());

  // By class id the server is found through the registry, under the full
  // path the module registered itself with.
  result = Run(std::string("unregister ") + fixture::kGauge.clsid);
  EXPECT_EQ(result.code, "0\r\n");
  EXPECT_EQ(result.out, "取消指定OCX组件的注册信息成功。（" +
                            Narrow(fixture::FixturePath(fixture::kOcxTestModule)) + "）\r\n");
  EXPECT_FALSE(GaugeRegistered());

  result = Run(std::string("unregister ") + fixture::kGauge.clsid);
  EXPECT_EQ(result.code, "1\r\n");
  EXPECT_EQ(result.err, std::string("取消注册失败！（取消注册类标识 ") + fixture::kGauge.clsid +
                            "：注册表中没有 HKEY_CLASSES_ROOT\\CLSID\\" + fixture::kGauge.clsid +
                            "\\InprocServer32）\r\n");

  ASSERT_EQ(Run(std::string("register ") + fixture::kOcxTestModule).code, "0\r\n");
  result = Run(std::string("unregister ") + fixture::kOcxTestModule);
  EXPECT_EQ(result.code, "0\r\n");
  EXPECT_FALSE(GaugeRegistered());
}

TEST_F(CliProgram, FilesThatAreNoControlsFailWithCode1) {
  RunResult result = Run(std::string("register ") + fixture::kNotAModule);
  EXPECT_EQ(result.code, "1\r\n");
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, std::string("指定文件不是OCX组件或注册失败！（注册 ") +
                            fixture::kNotAModule + "：文件不能作为模块载入）\r\n");

  result = Run(std::string("unregister ") + fixture::kFailRegisterModule);
  EXPECT_EQ(result.code, "1\r\n");
  EXPECT_EQ(result.err, std::string("取消注册失败！（取消注册 ") + fixture::kFailRegisterModule +
                            "：DllUnregisterServer 返回 0x80004005）\r\n");
}

// Started directly, the wide argument a batch file could not carry: a
// character GBK lacks (Hangul) is a usage error naming the argument.
TEST_F(CliProgram, AnArgumentGbkCannotHoldIsAUsageError) {
  std::wstring program = fixture::BinDirectory() + L"ocxwrap.com";
  std::wstring errPath = scratch_.Wide() + L"err.txt";
  SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
  HANDLE err = CreateFileW(errPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(err, INVALID_HANDLE_VALUE);
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdError = err;
  std::wstring commandLine = L"\"" + program + L"\" register a\uD55C.ocx";
  PROCESS_INFORMATION process = {};
  ASSERT_TRUE(CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr,
                             nullptr, &startup, &process));
  EXPECT_EQ(WaitAndClose(process), 2u);
  CloseHandle(err);
  EXPECT_EQ(ReadFileBytes(errPath),
            "ocxwrap: 参数“a?.ocx”含有GBK不能表示的字符。\r\n输入 ocxwrap help 查看用法。\r\n");
}

// Double-clicking the .exe must still open a window without a console.
TEST_F(CliProgram, TheComIsAConsoleProgramAndTheExeAWindowedOne) {
  auto subsystem = [](const wchar_t* name) {
    std::string bytes = ReadFileBytes(fixture::BinDirectory() + name);
    if (bytes.size() < 0x40) return -1;
    std::size_t pe = *reinterpret_cast<const DWORD*>(&bytes[0x3C]);
    if (bytes.size() < pe + 0x5E || bytes.compare(pe, 4, std::string("PE\0\0", 4)) != 0) return -1;
    return static_cast<int>(*reinterpret_cast<const WORD*>(&bytes[pe + 0x5C]));
  };
  EXPECT_EQ(subsystem(L"ocxwrap.com"), IMAGE_SUBSYSTEM_WINDOWS_CUI);
  EXPECT_EQ(subsystem(L"ocxwrap.exe"), IMAGE_SUBSYSTEM_WINDOWS_GUI);
}

}  // namespace
}  // namespace ocx
