// The console twin as a build script meets it: cmd.exe in the program's
// folder runs "ocxwrap ..." (the .com before the .exe), %ERRORLEVEL% carries
// the exit code, and output redirected to a file is GBK bytes.
#include <gtest/gtest.h>
#include <windows.h>
#include <ole2.h>

#include <string>
#include <vector>

#include "cli/command_line.h"
#include "e2e_session.h"
#include "fixtures/fixture_ids.h"
#include "fixtures/register.h"
#include "naming/glossary.h"
#include "package/package_file.h"
#include "package_support.h"
#include "wine/locked_folder.h"
#include "wine/tlb_standin.h"
#include "platform/win32/control_factory_win.h"
#include "platform/win32/file_win.h"
#include "platform/win32/system_win.h"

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

  // Types "ocxwrap ARGUMENTS" in cmd.exe in the program's folder (or, given
  // `workFolder`, there with the program's path), output and errors
  // redirected to files, as a build script would.
  // `programFolder` runs the copy there instead.
  RunResult Run(const std::string& arguments, const std::string& workFolder = std::string(),
                const std::string& programFolder = std::string()) {
    std::string folder = Narrow(scratch_.Wide());
    std::string program = "ocxwrap";
    if (!workFolder.empty()) program = "\"" + Narrow(fixture::BinDirectory()) + "ocxwrap\"";
    if (!programFolder.empty()) program = "\"" + programFolder + "ocxwrap\"";
    std::string batch =
        "@echo off\r\n"
        "cd /d \"" +
        (workFolder.empty() ? Narrow(fixture::BinDirectory()) : workFolder) + "\"\r\n" + program +
        " " + arguments + " >\"" + folder + "out.txt\" 2>\"" + folder +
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

  // The window's question stops the command until --yes answers it.
  result = Run(std::string("unregister ") + fixture::kGauge.clsid);
  EXPECT_EQ(result.code, "1\r\n");
  EXPECT_EQ(result.err, "您确定要取消OCX组件“" +
                            Narrow(fixture::FixturePath(fixture::kOcxTestModule)) +
                            "”在Windows系统中的注册登记吗？\r\n命令行下不提问：加上选项 --yes "
                            "即回答“是”。\r\n");
  EXPECT_TRUE(GaugeRegistered());
  result = Run("unregister {8856F961-340A-11D0-A96B-00C04FD705A} --yes");
  EXPECT_EQ(result.code, "2\r\n");
  EXPECT_EQ(result.err.rfind("ocxwrap: 类标识“{8856F961-340A-11D0-A96B-00C04FD705A}”格式不正确", 0),
            0u);

  // By class id the server is found through the registry, under the full
  // path the module registered itself with.
  result = Run(std::string("unregister --yes ") + fixture::kGauge.clsid);
  EXPECT_EQ(result.code, "0\r\n");
  EXPECT_EQ(result.out, "取消指定OCX组件的注册信息成功。（" +
                            Narrow(fixture::FixturePath(fixture::kOcxTestModule)) + "）\r\n");
  EXPECT_FALSE(GaugeRegistered());

  result = Run(std::string("unregister --yes ") + fixture::kGauge.clsid);
  EXPECT_EQ(result.code, "1\r\n");
  EXPECT_EQ(result.err, std::string("取消注册失败！（取消注册类标识 ") + fixture::kGauge.clsid +
                            "：注册表中没有 HKEY_CLASSES_ROOT\\CLSID\\" + fixture::kGauge.clsid +
                            "\\InprocServer32）\r\n");

  ASSERT_EQ(Run(std::string("register ") + fixture::kOcxTestModule).code, "0\r\n");
  result = Run(std::string("unregister --yes ") + fixture::kOcxTestModule);
  EXPECT_EQ(result.code, "0\r\n");
  EXPECT_FALSE(GaugeRegistered());
}

bool HasKey(HKEY root, const std::wstring& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

bool RunningOnWine() {
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// Registered for the current user alone: what the server writes through
// HKEY_CLASSES_ROOT, its type library included, lands under
// HKCU\Software\Classes and nothing under the machine's classes; unregistering
// with --user leaves nothing behind.
TEST_F(CliProgram, RegistersTheTestControlForTheCurrentUserAlone) {
  const std::wstring clsid = Widen(fixture::kGauge.clsid);
  const std::wstring library = L"TypeLib\\{D7864692-E647-40CA-AF33-6A9D0ADF73CC}";
  const std::wstring user = L"Software\\Classes\\";
  struct Cleanup {
    ~Cleanup() {
      RegDeleteTreeW(HKEY_CURRENT_USER,
                     (L"Software\\Classes\\CLSID\\" + Widen(fixture::kGauge.clsid)).c_str());
    }
  } cleanup;

  RunResult result = Run(std::string("register --user ") + fixture::kOcxTestModule);
  EXPECT_EQ(result.code, "0\r\n") << result.err;
  EXPECT_EQ(result.out,
            std::string("注册指定OCX组件成功。（") + fixture::kOcxTestModule +
                "）\r\n\r\n注册范围：仅当前用户（HKEY_CURRENT_USER\\Software\\Classes），"
                "本机的其他用户不能使用此组件。\r\n");
  EXPECT_TRUE(HasKey(HKEY_CURRENT_USER, user + L"CLSID\\" + clsid + L"\\InprocServer32"));
  EXPECT_TRUE(HasKey(HKEY_CURRENT_USER, user + library));
  EXPECT_FALSE(HasKey(HKEY_LOCAL_MACHINE, user + L"CLSID\\" + clsid));
  EXPECT_FALSE(HasKey(HKEY_LOCAL_MACHINE, user + library));
  // Known Wine gap: Wine 8 does not merge HKCU\Software\Classes into
  // HKEY_CLASSES_ROOT, so the class is not seen there; Windows shows it (the
  // merged view is tested on the in-memory registry).
  if (RunningOnWine())
    EXPECT_FALSE(GaugeRegistered()) << "Wine merges the user's classes now: test the merged view";
  else
    EXPECT_TRUE(GaugeRegistered());
  // Known Wine gap: Wine 8's oleaut32 has no OaEnablePerUserTLibRegistration
  // (its RegisterTypeLib follows the redirection by itself); Windows has it
  // since Vista and needs it for the library to follow.
  HMODULE oleaut = LoadLibraryW(L"oleaut32.dll");
  const bool perUserLibraries =
      GetProcAddress(oleaut, "OaEnablePerUserTLibRegistration") != nullptr;
  if (RunningOnWine())
    RecordProperty("KnownWineGap", perUserLibraries ? "none" : "OaEnablePerUserTLibRegistration");
  else
    EXPECT_TRUE(perUserLibraries);

  result = Run("unregister --user " + std::string(fixture::kGauge.clsid));
  EXPECT_EQ(result.code, "1\r\n");  // the window's question first
  result = Run("unregister --user --yes " + std::string(fixture::kGauge.clsid));
  EXPECT_EQ(result.code, "0\r\n") << result.err;
  EXPECT_FALSE(HasKey(HKEY_CURRENT_USER, user + L"CLSID\\" + clsid));
  EXPECT_FALSE(HasKey(HKEY_CURRENT_USER, user + library));
  EXPECT_FALSE(HasKey(HKEY_LOCAL_MACHINE, user + L"CLSID\\" + clsid));
}

// Controls nobody registered: wrap reads the type library inside the file
// and creates the control through the file's own class factory, writing
// nothing to the registry.
TEST_F(CliProgram, WrapsAServerFileThatIsNotRegistered) {
  fixture::UnregisterFixture(fixture::FixturePath(fixture::kOcxNoEvtModule));
  const std::wstring plainKey = L"CLSID\\" + Widen(fixture::kPlain.clsid);
  ASSERT_FALSE(HasKey(HKEY_CLASSES_ROOT, plainKey));
  const std::wstring out = scratch_.Wide() + L"plain.opk";

  RunResult result =
      Run(std::string("wrap ") + fixture::kOcxNoEvtModule + " -o \"" + Narrow(out) + "\"");
  EXPECT_EQ(result.code, "0\r\n") << result.err;
  EXPECT_NE(ReadFileBytes(out).find(std::string("@@ CLSID = ") + fixture::kPlain.clsid),
            std::string::npos);
  EXPECT_FALSE(HasKey(HKEY_CLASSES_ROOT, plainKey));
  EXPECT_FALSE(HasKey(HKEY_CURRENT_USER, L"Software\\Classes\\" + plainKey));

  // Five controls in one file: listed, nothing written.
  result = Run(std::string("wrap ") + fixture::kOcxTestModule);
  EXPECT_EQ(result.code, "2\r\n");
  for (const fixture::ControlFixture* control : fixture::kOcxTestClasses)
    EXPECT_NE(result.err.find(control->clsid), std::string::npos) << control->clsid;
  EXPECT_FALSE(GaugeRegistered());
}

// The memory listed, mended and taken to a spreadsheet file and back from
// cmd.exe with bare file names: the UTF-8 export through the system's own
// conversion, a file as a spreadsheet saves it in the ANSI code page.
TEST_F(CliProgram, TheMemoryIsSearchedAndTakenToASpreadsheetFileAndBack) {
  const std::string work = Narrow(scratch_.Wide());
  ASSERT_TRUE(WriteFileBytes(scratch_.Wide() + L"team.log",
                             "##ZoomOut = 缩放输出\r\n\r\n\r\n##Index = 索引\r\n\r\n\r\n"));
  RunResult result = Run("memory find zoom --memory team.log", work);
  EXPECT_EQ(result.code, "0\r\n") << result.err;
  EXPECT_EQ(result.out,
            "翻译记忆文件 team.log（2 条）\r\n含有“zoom”的有 1 条：\r\nZoomOut = 缩放输出\r\n");

  result = Run("memory export team.csv --memory team.log", work);
  EXPECT_EQ(result.code, "0\r\n") << result.err;
  EXPECT_EQ(ReadFileBytes(scratch_.Wide() + L"team.csv"),
            "\xEF\xBB\xBFkey,name,description\r\nZoomOut,\xE7\xBC\xA9\xE6\x94\xBE\xE8\xBE\x93"
            "\xE5\x87\xBA,\r\nIndex,\xE7\xB4\xA2\xE5\xBC\x95,\r\n");

  ASSERT_TRUE(
      WriteFileBytes(scratch_.Wide() + L"edited.csv",
                     "key,name,description\r\nZoomOut,缩小,\"缩小视图, 即 \"\"zoom out\"\"\"\r\n"));
  result = Run("memory import edited.csv --memory team.log", work);
  EXPECT_EQ(result.code, "0\r\n") << result.err;
  EXPECT_EQ(ReadFileBytes(scratch_.Wide() + L"team.log"),
            "##ZoomOut = 缩小\r\n缩小视图, 即 \"zoom out\"\r\n\r\n##Index = 索引\r\n\r\n\r\n");
  EXPECT_NE(ReadFileBytes(scratch_.Wide() + L"team.log.bak").find("缩放输出"), std::string::npos);
}

TEST_F(CliProgram, FilesThatAreNoControlsFailWithCode1) {
  RunResult result = Run(std::string("register ") + fixture::kNotAModule);
  EXPECT_EQ(result.code, "1\r\n");
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, std::string("指定文件不是OCX组件或注册失败！（注册 ") +
                            fixture::kNotAModule + "：文件不能作为模块载入）\r\n");

  result = Run(std::string("unregister --yes ") + fixture::kFailRegisterModule);
  EXPECT_EQ(result.code, "1\r\n");
  EXPECT_EQ(result.err, std::string("取消注册失败！（取消注册 ") + fixture::kFailRegisterModule +
                            "：DllUnregisterServer 返回 0x80004005）\r\n");
}

TEST_F(CliProgram, FailuresNameTheMissingFileFolderOrClass) {
  RunResult result = Run("check nosuch.opk");
  EXPECT_EQ(result.code, "1\r\n");
  EXPECT_EQ(result.err, "读入组件包装支持库文件失败!（检查 nosuch.opk：找不到文件）\r\n");

  ASSERT_EQ(Run(std::string("register ") + fixture::kOcxTestModule).code, "0\r\n");
  result = Run(std::string("wrap ") + fixture::kGauge.clsid + " -o \"C:\\no such folder\\x.opk\"");
  EXPECT_EQ(result.code, "1\r\n");
  EXPECT_EQ(result.err,
            "写出组件包装支持库文件失败!（写出 C:\\no such folder\\x.opk：文件夹 C:\\no such "
            "folder\\ 不存在）\r\n");
  // A folder where the file should be is said, not left as a bare failure.
  result = Run(std::string("wrap ") + fixture::kGauge.clsid + " -o C:\\windows");
  EXPECT_EQ(result.code, "1\r\n");
  EXPECT_EQ(result.err,
            "写出组件包装支持库文件失败!（写出 C:\\windows：C:\\windows 是文件夹，不是文件）\r\n");

  const std::string unknown = "{0D1A1000-0000-4000-8000-00000000FFFF}";
  result = Run("wrap " + unknown);
  EXPECT_EQ(result.code, "1\r\n");
  EXPECT_NE(result.err.find("：类标识 " + unknown + " 没有在本机注册）"), std::string::npos)
      << result.err;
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

// What the window's Save writes for the control with no edits, through the
// same functions on the real adapters: LoadControl with the memory and the
// glossary beside the program, then SavePackageFile. The memory file is read from a copy, so it
// stays as the command will find it.
std::string SavedThroughTheWindowsFunctions(const std::string& clsid, const std::wstring& memory,
                                            const std::wstring& folder) {
  Win32Controls controls;
  Win32Files files;
  Win32System system;
  const std::wstring copy = folder + L"memory-copy.log";
  CopyFileW(memory.c_str(), copy.c_str(), FALSE);
  TranslationMemory remembered(files, system);
  remembered.Open(Narrow(copy));
  Glossary glossary(files, system);
  glossary.Open(Narrow(fixture::BinDirectory()) + kGlossaryFileName);
  LoadedControl loaded = LoadControl(ControlPorts{controls, files}, clsid, &remembered, &glossary);
  EXPECT_TRUE(loaded.outcome.ok()) << clsid;
  const std::wstring saved = folder + L"saved-by-the-window-functions.opk";
  EXPECT_TRUE(SavePackageFile(files, Narrow(saved), loaded.document, &remembered).ok());
  std::string bytes = ReadFileBytes(saved);
  DeleteFileW(saved.c_str());
  DeleteFileW(copy.c_str());
  return bytes;
}

// The lines of a report that name stale or missing items.
std::vector<std::string> ChangedItems(const std::string& report) {
  std::vector<std::string> lines;
  std::size_t p = 0;
  while (p < report.size()) {
    std::size_t end = report.find("\r\n", p);
    if (end == std::string::npos) end = report.size();
    std::string line = report.substr(p, end - p);
    if (line.rfind("  过期 ", 0) == 0 || line.rfind("  缺少 ", 0) == 0) lines.push_back(line);
    p = end + 2;
  }
  return lines;
}

// Cuts the item of `key` (its line and its description) out of a package.
std::string WithoutItem(std::string text, const std::string& key) {
  std::size_t start = text.find("##1 " + key + " = ");
  if (start == std::string::npos) return text;
  std::size_t next = text.find("\r\n##", start);
  text.erase(start, next == std::string::npos ? std::string::npos : next + 2 - start);
  return text;
}

constexpr char kBrowserClsid[] = "{8856F961-340A-11D0-A96B-00C04FD705A2}";

class CliCommandsOnControls : public CliProgram {
 protected:
  void SetUp() override {
    CliProgram::SetUp();
    ASSERT_TRUE(SUCCEEDED(fixture::RegisterFixture(fixture::FixturePath(fixture::kOcxTestModule))));
    oleStarted_ = SUCCEEDED(OleInitialize(nullptr));
    ASSERT_TRUE(WriteFileBytes(Memory(), "##Count = 数目\r\n数值的个数。\r\n\r\n"));
  }
  void TearDown() override {
    if (oleStarted_) OleUninitialize();
    CliProgram::TearDown();
  }
  std::wstring Memory() const { return work_.Wide() + L"memory.log"; }
  std::string W(const std::wstring& name) const { return Narrow(work_.Wide() + name); }
  std::string Q(const std::wstring& name) const { return "\"" + W(name) + "\""; }

  wine_support::ScratchFolder work_{L"ocxwrap-cli-work"};
  bool oleStarted_ = false;
};

TEST_F(CliCommandsOnControls, ListWrapCheckUpdateAndLearnOnTheTestControl) {
  const std::string server = Narrow(fixture::FixturePath(fixture::kOcxTestModule));
  RunResult result = Run("list");
  EXPECT_EQ(result.code, "0\r\n");
  EXPECT_NE(result.out.find(std::string(fixture::kGauge.clsid) + "\t" +
                            fixture::kGauge.displayName + "\t" + server + "\t本机\r\n"),
            std::string::npos)
      << result.out;

  // The file serves several controls: the command lists them and wants one.
  result = Run(std::string("wrap ") + fixture::kOcxTestModule);
  EXPECT_EQ(result.code, "2\r\n");
  EXPECT_NE(result.err.find(std::string(fixture::kGauge.clsid) + "\t" +
                            fixture::kGauge.displayName + "\r\n"),
            std::string::npos)
      << result.err;

  // Byte for byte what the window's Save writes, in the current folder
  // under the server's name.
  const std::string expected =
      SavedThroughTheWindowsFunctions(fixture::kGauge.clsid, Memory(), work_.Wide());
  ASSERT_NE(expected.find("##1 _DGauge.Count = 数目"), std::string::npos);
  result = Run(std::string("wrap ") + fixture::kGauge.clsid + " --memory " + Q(L"memory.log"),
               Narrow(work_.Wide()));
  EXPECT_EQ(result.code, "0\r\n") << result.err;
  EXPECT_EQ(result.out.rfind("已写出组件包装支持库 .\\ocxtest.opk（", 0), 0u) << result.out;
  const std::string wrapped = ReadFileBytes(work_.Wide() + L"ocxtest.opk");
  EXPECT_EQ(wrapped, expected);

  // A package of an older version: Refresh is not in it yet, Retired was.
  std::string old = WithoutItem(wrapped, "_DGauge.Refresh");
  old.insert(old.find("##1 _DGauge.Move = "),
             "##1 _DGauge.Retired = 旧方法\r\n已删去的方法。\r\n\r\n");
  ASSERT_TRUE(WriteFileBytes(work_.Wide() + L"old.opk", old));
  result = Run("check " + Q(L"old.opk"));
  EXPECT_EQ(result.code, "3\r\n");
  EXPECT_EQ(ChangedItems(result.out),
            (std::vector<std::string>{"  过期 _DGauge.Retired", "  缺少 _DGauge.Refresh"}))
      << result.out;

  // update drops Retired, adds Refresh: the file the wrap gave.
  result =
      Run("update " + Q(L"old.opk") + " -o " + Q(L"new.opk") + " --memory " + Q(L"memory.log"));
  EXPECT_EQ(result.code, "3\r\n") << result.err;
  EXPECT_EQ(ChangedItems(result.out),
            (std::vector<std::string>{"  过期 _DGauge.Retired", "  缺少 _DGauge.Refresh"}));
  EXPECT_EQ(ReadFileBytes(work_.Wide() + L"new.opk"), wrapped);
  result = Run("check " + Q(L"new.opk"));
  EXPECT_EQ(result.code, "0\r\n");
  EXPECT_NE(result.out.find("支持库与已注册的组件一致。\r\n"), std::string::npos);

  // learn: a team's names reach another control's wrap.
  std::string team = wrapped;
  const std::string refresh = "##1 _DGauge.Refresh = ";
  const std::size_t named = team.find(refresh);
  ASSERT_NE(named, std::string::npos);
  team.replace(named, team.find("\r\n", named) - named, refresh + "刷新显示");
  ASSERT_TRUE(WriteFileBytes(work_.Wide() + L"team.opk", team));
  result = Run("learn " + Q(L"team.opk") + " --memory " + Q(L"shared.log"));
  EXPECT_EQ(result.code, "0\r\n") << result.err;
  EXPECT_NE(result.out.find("翻译记忆 " + W(L"shared.log") + "：新增 "), std::string::npos)
      << result.out;
  result = Run(std::string("wrap ") + kBrowserClsid + " -o " + Q(L"browser.opk") + " --memory " +
               Q(L"shared.log"));
  EXPECT_EQ(result.code, "0\r\n") << result.err;
  const std::string browser = ReadFileBytes(work_.Wide() + L"browser.opk");
  EXPECT_NE(browser.find(".Refresh = 刷新显示\r\n"), std::string::npos)
      << browser.substr(browser.find(".Refresh = "), 60);
  EXPECT_EQ(browser, SavedThroughTheWindowsFunctions(kBrowserClsid, work_.Wide() + L"shared.log",
                                                     work_.Wide()));

  // An existing file is only replaced when asked.
  result = Run(std::string("wrap ") + kBrowserClsid + " -o " + Q(L"browser.opk"));
  EXPECT_EQ(result.code, "1\r\n");
  EXPECT_NE(result.err.find("--overwrite"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(work_.Wide() + L"browser.opk"), browser);
}

// Names typed without a folder, or with one below the current folder, are
// files there for every command that writes one, the second time too. (The
// names are ASCII: this prefix's cmd.exe reads a batch file in another code
// page than GBK; the adapter's own test has the Chinese ones.)
TEST_F(CliCommandsOnControls, BareAndRelativeNamesAreFilesInTheCurrentFolder) {
  const std::wstring sub = work_.Wide() + L"sub folder\\";
  ASSERT_TRUE(CreateDirectoryW(sub.c_str(), nullptr));
  struct Case {
    const char* typed;
    const wchar_t* file;
    const char* memoryTyped;
    const wchar_t* memory;
  } cases[] = {
      {"gauge.opk", L"gauge.opk", "team.log", L"team.log"},
      {".\\dot.opk", L"dot.opk", ".\\dot.log", L"dot.log"},
      {"\"sub folder\\sub.opk\"", L"sub folder\\sub.opk", "\"sub folder\\team memory.log\"",
       L"sub folder\\team memory.log"},
  };
  const std::string here = Narrow(work_.Wide());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::string wrap = std::string("wrap ") + fixture::kGauge.clsid + " -o " + c.typed +
                             " --memory " + c.memoryTyped;
    const std::string memory = std::string(" --memory ") + c.memoryTyped;
    RunResult result = Run(wrap, here);
    EXPECT_EQ(result.code, "0\r\n") << result.err;
    const std::string wrapped = ReadFileBytes(work_.Wide() + c.file);
    EXPECT_NE(wrapped.find(fixture::kGauge.clsid), std::string::npos);
    for (const std::string& again :
         {wrap + " --overwrite", "update " + std::string(c.typed) + memory,
          "learn " + std::string(c.typed) + memory, "learn " + std::string(c.typed) + memory}) {
      result = Run(again, here);
      EXPECT_EQ(result.code, "0\r\n") << again << "\n" << result.err;
      EXPECT_EQ(result.err, "") << again;
    }
    EXPECT_EQ(ReadFileBytes(work_.Wide() + c.file), wrapped);
    EXPECT_NE(ReadFileBytes(work_.Wide() + c.memory).find("##Refresh = "), std::string::npos);
    EXPECT_NE(ReadFileBytes(work_.Wide() + c.memory + L".bak"), "<missing>");
  }
  // update in place kept the package as it was beside it.
  EXPECT_NE(ReadFileBytes(sub + L"sub.opk.bak"), "<missing>");
  for (const wchar_t* name :
       {L"sub.opk", L"sub.opk.bak", L"team memory.log", L"team memory.log.bak"})
    DeleteFileW((sub + name).c_str());
  EXPECT_TRUE(RemoveDirectoryW(sub.c_str()));  // nothing else was left there
}

// The glossary beside the program, held open by an editor or a virus
// scanner, still names the members; only a program that lets nobody in
// keeps it from us, and then the wrap says so.
TEST_F(CliCommandsOnControls, AGlossaryHeldOpenByAnotherProgramIsStillReadOrSaidUnreadable) {
  const std::wstring glossary = fixture::BinDirectory() + L"glossary.txt";
  // Each wrap from an empty memory: what one wrap remembers, the next
  // would take from the memory instead of the glossary.
  const std::string wrap = std::string("wrap ") + kBrowserClsid + " -o " + Q(L"held.opk") +
                           " --overwrite --memory " + Q(L"fresh.log");
  RunResult result = Run(wrap);
  ASSERT_EQ(result.code, "0\r\n") << result.err;
  const std::string named = ReadFileBytes(work_.Wide() + L"held.opk");
  struct Case {
    const char* holder;
    DWORD access, share;
    bool read;
  } cases[] = {
      {"an editor", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, true},
      {"a reader that shares reading only", GENERIC_READ, FILE_SHARE_READ, true},
      {"a program that shares nothing", GENERIC_READ, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.holder);
    HANDLE held = CreateFileW(glossary.c_str(), c.access, c.share, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    DeleteFileW((work_.Wide() + L"fresh.log").c_str());
    result = Run(wrap);
    CloseHandle(held);
    EXPECT_EQ(result.code, "0\r\n") << result.err;
    const std::string wrapped = ReadFileBytes(work_.Wide() + L"held.opk");
    if (c.read) {
      EXPECT_TRUE(wrapped == named);
      EXPECT_EQ(result.err, "");
    } else {
      EXPECT_TRUE(wrapped != named);  // without the glossary's names
      EXPECT_EQ(result.err, WindowsLines(UnreadableGlossaryNotice(Narrow(glossary)) + "\n"));
    }
  }
}

// The program in a folder nobody may write (Program Files to a standard
// user): learn keeps the memory in the user's own folder, says so the first
// time only, and the window would use the same file.
TEST_F(CliCommandsOnControls, FromAProgramFolderThatCannotBeWrittenLearnKeepsTheMemoryInAppData) {
  const std::wstring bin = fixture::BinDirectory();
  wine_support::ImmutableFolder program(
      L"ocxwrap-program", {bin + L"ocxwrap.com", bin + L"ocxwrap.exe", bin + L"glossary.txt"});
  if (!program.Ready()) GTEST_SKIP() << "no folder can be made immutable here";
  wine_support::AppDataMemoryFolder appData;
  RunResult result = Run(std::string("wrap ") + fixture::kGauge.clsid + " -o " + Q(L"team.opk") +
                         " --memory " + Q(L"memory.log"));
  ASSERT_EQ(result.code, "0\r\n") << result.err;
  const std::string notice =
      WindowsLines(MemoryMovedNotice(MemoryLocation{Narrow(appData.Memory()), "", true}) + "\n");
  for (const char* run : {"first", "second"}) {
    SCOPED_TRACE(run);
    result = Run("learn " + Q(L"team.opk"), Narrow(work_.Wide()), program.Gbk());
    EXPECT_EQ(result.code, "0\r\n") << result.err;
    EXPECT_EQ(result.err, *run == 'f' ? notice : std::string());
    EXPECT_NE(result.out.find("翻译记忆 " + Narrow(appData.Memory()) + "："), std::string::npos)
        << result.out;
  }
  EXPECT_NE(ReadFileBytes(appData.Memory()).find("##Count = 数目"), std::string::npos);
  EXPECT_EQ(program.Names().size(), 3u);  // nothing written beside the program
}

TEST_F(CliCommandsOnControls, WrapsAndChecksWinesWebBrowserControl) {
  RunResult result = Run(std::string("wrap ") + kBrowserClsid + " -o " + Q(L"browser.opk") +
                         " --memory " + Q(L"memory.log"));
  EXPECT_EQ(result.code, "0\r\n") << result.err;
  const std::string browser = ReadFileBytes(work_.Wide() + L"browser.opk");
  EXPECT_EQ(browser, SavedThroughTheWindowsFunctions(kBrowserClsid, Memory(), work_.Wide()));
  result = Run("check " + Q(L"browser.opk"));
  EXPECT_EQ(result.code, "0\r\n") << result.out << result.err;
}

TEST_F(CliCommandsOnControls, InstallCopiesOnlyWhatNoQuestionStandsAgainst) {
  wine_support::ScratchFolder host{L"ocxwrap-cli-host"};
  ASSERT_EQ(Run(std::string("wrap ") + fixture::kGauge.clsid + " -o " + Q(L"gauge.opk") +
                " --memory " + Q(L"memory.log"))
                .code,
            "0\r\n");
  RunResult result = Run("install " + Q(L"gauge.opk"));
  EXPECT_EQ(result.code, "1\r\n");
  // What to do follows: the host, its registry value, or --host-dir.
  EXPECT_EQ(
      result.err.rfind(
          "无法找到Tolvan的安装目录!（安装 " + W(L"gauge.opk") + "）\r\n\r\n请先安装Tolvan", 0),
      0u);
  EXPECT_NE(result.err.find("--host-dir"), std::string::npos);

  wine_support::ScopedHostEntry entry(host.Wide());
  result = Run("install " + Q(L"gauge.opk"));
  EXPECT_EQ(result.code, "0\r\n") << result.err;
  EXPECT_EQ(result.out, "复制包装支持库成功!（" + W(L"gauge.opk") + " → " + host.Gbk() + "）\r\n");
  EXPECT_EQ(ReadFileBytes(host.Wide() + L"gauge.opk"), ReadFileBytes(work_.Wide() + L"gauge.opk"));

  ASSERT_TRUE(WriteFileBytes(host.Wide() + L"gauge.opk", "installed before"));
  result = Run("install " + Q(L"gauge.opk"));
  EXPECT_EQ(result.code, "1\r\n");
  EXPECT_EQ(result.err,
            "指定包装支持库文件已经在系统中存在，请问是否覆盖？\r\n命令行下不提问：加上选项 "
            "--overwrite 即回答“是”。\r\n");
  EXPECT_EQ(ReadFileBytes(host.Wide() + L"gauge.opk"), "installed before");
  EXPECT_EQ(Run("install " + Q(L"gauge.opk") + " --overwrite").code, "0\r\n");
  EXPECT_EQ(ReadFileBytes(host.Wide() + L"gauge.opk"), ReadFileBytes(work_.Wide() + L"gauge.opk"));
}

// The real window, worked as a person works it: the gauge chosen, Next,
// Next, Save with the name it proposes, no edits. The command given the
// same memory writes the same bytes, and leaves the memory as the window
// leaves it at exit.
TEST_F(CliCommandsOnControls, WrapWritesTheBytesTheWindowsSaveWrites) {
  const std::wstring folder = drive::OwnDirectory() + L"cli-window\\";
  CreateDirectoryW(folder.c_str(), nullptr);
  for (const wchar_t* name : {L"ocxtest.opk", L"vextrin.log"}) DeleteFileW((folder + name).c_str());
  for (const wchar_t* name : {L"ocxwrap.exe", L"glossary.txt", L"glossary-words.txt"})
    ASSERT_TRUE(CopyFileW((drive::OwnDirectory() + name).c_str(), (folder + name).c_str(), FALSE));
  ASSERT_TRUE(CopyFileW(Memory().c_str(), (folder + L"vextrin.log").c_str(), FALSE));

  const std::wstring shots = drive::OwnDirectory() + L"screenshots\\";
  CreateDirectoryW(shots.c_str(), nullptr);
  {
    e2e::Session s(shots, L"cli-window-");
    ASSERT_NO_FATAL_FAILURE(s.Start(folder + L"ocxwrap.exe"));
    ASSERT_NO_FATAL_FAILURE(s.ChooseControl(e2e::FromGbk(fixture::kGauge.treeText)));
    drive::Click(s.Wizard(), IDC_NEXT);
    s.WaitForStep(e2e::kStep2);
    drive::Click(s.Wizard(), IDC_NEXT);
    s.WaitForStep(e2e::kStep3);
    s.ClickSave();
    s.AnswerFileDialog(L"请输入欲存放到的组件包装支持库文件名：", L"ocxtest.opk",
                       folder + L"ocxtest.opk", L"save");
    ASSERT_TRUE(drive::WaitFor([&] {
      return GetFileAttributesW((folder + L"ocxtest.opk").c_str()) != INVALID_FILE_ATTRIBUTES;
    }));
    // No host to offer the install: the step's title says where the file went.
    std::wstring title;
    EXPECT_TRUE(drive::WaitFor([&] {
      wchar_t text[1024] = {};
      GetWindowTextW(s.Wizard(), text, 1024);
      title = text;
      return title.rfind(L"已保存到 ", 0) == 0;
    })) << Narrow(title);
    EXPECT_NE(title.find(L"ocxtest.opk —— 第三步："), std::wstring::npos) << Narrow(title);
    s.Shot(L"02-saved-title");
    drive::Close(s.Wizard());
    EXPECT_TRUE(s.App().WaitForExit(20000));
  }

  RunResult result =
      Run(std::string("wrap ") + fixture::kGauge.clsid + " --memory " + Q(L"memory.log"),
          Narrow(work_.Wide()));
  EXPECT_EQ(result.code, "0\r\n") << result.err;
  EXPECT_EQ(ReadFileBytes(work_.Wide() + L"ocxtest.opk"), ReadFileBytes(folder + L"ocxtest.opk"));
  EXPECT_EQ(ReadFileBytes(Memory()), ReadFileBytes(folder + L"vextrin.log"));
}

// A package saved while an older version of the Plain control was
// registered, checked and updated once the current one has replaced it.
TEST_F(CliCommandsOnControls, CheckAndUpdateAPackageMadeForAnOlderVersion) {
  const std::wstring older = fixture::FixturePath(fixture::kOcxOldPlainModule);
  const std::wstring current = fixture::FixturePath(fixture::kOcxNoEvtModule);
  struct Unregister {
    std::wstring a, b;
    ~Unregister() {
      fixture::UnregisterFixture(a);
      fixture::UnregisterFixture(b);
    }
  } unregister{older, current};
  const std::string clsid = fixture::kPlain.clsid;

  ASSERT_TRUE(SUCCEEDED(fixture::RegisterFixture(older)));
  RunResult result =
      Run("wrap " + clsid + " -o " + Q(L"old.opk") + " --memory " + Q(L"memory.log"));
  ASSERT_EQ(result.code, "0\r\n") << result.err;
  ASSERT_TRUE(SUCCEEDED(fixture::UnregisterFixture(older)));
  ASSERT_TRUE(SUCCEEDED(fixture::RegisterFixture(current)));

  const std::vector<std::string> changes = {"  过期 _DPlain.Legacy", "  过期 _DPlain.Blink",
                                            "  过期 _DPlain.Blink.times",
                                            "  缺少 _DPlain.AboutBox"};
  result = Run("check " + Q(L"old.opk"));
  EXPECT_EQ(result.code, "3\r\n") << result.err;
  EXPECT_EQ(ChangedItems(result.out), changes) << result.out;

  // The window says the same before its second step, and may leave the
  // file unopened.
  {
    const std::wstring folder = e2e::FreshProgramFolder(L"cli-old-version");
    const std::wstring shots = drive::OwnDirectory() + L"screenshots\\";
    CreateDirectoryW(shots.c_str(), nullptr);
    e2e::Session s(shots, L"old-version-");
    ASSERT_NO_FATAL_FAILURE(s.Start(folder + L"ocxwrap.exe"));
    for (int answer : {IDNO, IDYES}) {
      drive::Click(s.Wizard(), IDC_LOAD);
      HWND files = s.WaitForBox(L"请输入欲打开的组件包装支持库文件名：");
      ASSERT_NE(files, nullptr);
      drive::AnswerFileDialog(files, work_.Wide() + L"old.opk");
      HWND question = s.WaitForBox(e2e::kQuestion);
      ASSERT_NE(question, nullptr) << "no question about the other version";
      const std::string text = e2e::ToGbk(drive::MessageBoxText(question));
      for (const std::string& change : changes)
        EXPECT_NE(text.find(change + "\r\n"), std::string::npos) << change;
      EXPECT_NE(text.find("是否继续编辑此支持库？"), std::string::npos);
      if (answer == IDNO) s.Shot(L"question", question);
      drive::Answer(question, answer);
      ASSERT_TRUE(drive::WaitUntilGone(question));
      ASSERT_NO_FATAL_FAILURE(s.WaitForStep(answer == IDYES ? e2e::kStep2 : e2e::kStep1));
    }
    drive::Close(s.Wizard());
    EXPECT_TRUE(s.App().WaitForExit(20000));
  }

  result =
      Run("update " + Q(L"old.opk") + " -o " + Q(L"updated.opk") + " --memory " + Q(L"memory.log"));
  EXPECT_EQ(result.code, "3\r\n") << result.err;
  EXPECT_EQ(ChangedItems(result.out), changes);
  ASSERT_EQ(
      Run("wrap " + clsid + " -o " + Q(L"current.opk") + " --memory " + Q(L"memory.log")).code,
      "0\r\n");
  EXPECT_EQ(ReadFileBytes(work_.Wide() + L"updated.opk"),
            ReadFileBytes(work_.Wide() + L"current.opk"));
  EXPECT_EQ(Run("check " + Q(L"updated.opk")).code, "0\r\n");
}

// Gives the item of `key` the name `name` in a package's text.
std::string Named(std::string text, const std::string& key, const std::string& name) {
  const std::string head = " " + key + " = ";
  const std::size_t at = text.find(head);
  if (at == std::string::npos) return text;
  const std::size_t start = at + head.size();
  text.replace(start, text.find("\r\n", start) - start, name);
  return text;
}

// A dual interface whose derived function Go2(distance, seconds) takes the
// identifier of its base's Go(): each function is named as asking the type
// information for its identifier names it, and the names a user gave those
// parameters in a package stay through an update.
TEST_F(CliCommandsOnControls, ParametersAreNamedAsTheTypeInformationNamesThem) {
  fixture::ScopedStandIn standIn(fixture::FixturePath(fixture::kDualNamesLibrary));
  ASSERT_EQ(standIn.result(), S_OK);
  const std::vector<fixture::StandInClass> classes = standIn.classes();
  ASSERT_EQ(classes.size(), 1u);
  const std::string clsid = Narrow(classes[0].clsid);

  RunResult result =
      Run("wrap " + clsid + " -o " + Q(L"dual.opk") + " --memory " + Q(L"memory.log"));
  ASSERT_EQ(result.code, "0\r\n") << result.err;
  const std::string wrapped = ReadFileBytes(work_.Wide() + L"dual.opk");
  for (const char* key : {"IDerived.Go2.distance", "IDerived.Go2.seconds"})
    EXPECT_NE(wrapped.find(std::string(" ") + key + " = "), std::string::npos) << key << wrapped;
  EXPECT_EQ(wrapped.find("IDerived.Go2.参数"), std::string::npos) << wrapped;

  const std::string named =
      Named(Named(wrapped, "IDerived.Go2.distance", "距离"), "IDerived.Go2.seconds", "秒数");
  ASSERT_TRUE(WriteFileBytes(work_.Wide() + L"named.opk", named));
  result = Run("update " + Q(L"named.opk") + " -o " + Q(L"updated.opk") + " --memory " +
               Q(L"memory.log"));
  EXPECT_EQ(result.code, "0\r\n") << result.out << result.err;
  EXPECT_EQ(ChangedItems(result.out), std::vector<std::string>());
  EXPECT_EQ(ReadFileBytes(work_.Wide() + L"updated.opk"), named);
}

}  // namespace
}  // namespace ocx
