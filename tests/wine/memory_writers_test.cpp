// Several programs writing one translation memory at once, as real
// processes: consoles started together on one --memory file, and the window
// left open at step 3 while the console learns. Every one's entries are in
// the file afterwards.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "fixtures/fixture_ids.h"
#include "fixtures/register.h"
#include "resources/resource_ids.h"
#include "wine/e2e_session.h"
#include "wine/package_support.h"

namespace ocx {
namespace {

using e2e::Session;
using e2e::U8;
using wine_support::ReadFileBytes;
using wine_support::ScratchFolder;
using wine_support::WriteFileBytes;

// The third control the consoles wrap, beside the gauge and the dial, which come from the
// fixtures.
constexpr char kBrowserClsid[] = "{8856F961-340A-11D0-A96B-00C04FD705A2}";

// Key -> name of every entry of a memory file.
std::map<std::string, std::string> EntriesOf(const std::string& memory) {
  // A key met twice keeps its first name, because emplace never replaces. The size of the result
  // therefore counts distinct keys, not heading lines.
  std::map<std::string, std::string> entries;
  std::size_t at = 0;
  while (at < memory.size()) {
    std::size_t end = memory.find("\r\n", at);
    if (end == std::string::npos) end = memory.size();
    const std::string line = memory.substr(at, end - at);
    const std::size_t equals = line.find(" = ");
    // Only heading lines count; description and blank lines fall through. In "##Caption = 标题" the
    // " = " is found at 9, so the key is the 7 characters from 2 and the name starts at 12.
    if (line.compare(0, 2, "##") == 0 && equals != std::string::npos)
      entries.emplace(line.substr(2, equals - 2), line.substr(equals + 3));
    // Steps over the line end. For a last line without one, end is the size of the text, so this
    // passes it and the loop stops.
    at = end + 2;
  }
  return entries;
}

// A package a team member sent: `count` methods of a control of its own,
// named "名<tag>-<n>".
std::string TeamPackage(const std::string& tag, int count) {
  // The packages share the gauge's CLSID, so the tag alone keeps their method names apart. The
  // tests' exact entry counts rely on no two tags giving the same key.
  std::string text = "@@ TolvanOCX组件包装支持库\r\n\r\n@@ LANG = 1\r\n@@ CLSID = " +
                     std::string(fixture::kGauge.clsid) + "\r\n@@ 方法\r\n";
  for (int n = 0; n < count; ++n) {
    const std::string number = std::to_string(n);
    // Tag "a" with n = 13 gives "##1 _DTeam.Max13 = 名a-13". The tests expect the memory to hold it
    // under "Max13", without the number and the interface name.
    text += "##1 _DTeam.M" + tag + "x" + number + " = 名" + tag + "-" + number + "\r\n\r\n";
  }
  return text;
}

// A console run of the program, started held so that several start at once.
class Console {
 public:
  // Opens the output file, then creates the process suspended, so that no instruction of the
  // program runs before Go(). Callers check Started() first, since Go() and Finish() use the
  // process handles without looking.
  Console(const std::string& arguments, const std::wstring& output) {
    // The handle has to be inheritable, and CreateProcessW has to be told to inherit; without both
    // the console could not write to the file.
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    out_ = CreateFileW(output.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    // Without this flag the handles set below would be ignored.
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = startup.hStdError = out_;
    // CreateProcessW may write into the command line it is given, so the command is built in a
    // string of its own and passed as a mutable buffer.
    std::wstring command =
        L"\"" + fixture::BinDirectory() + L"ocxwrap.com\" " + e2e::FromGbk(arguments);
    started_ = CreateProcessW(nullptr, &command[0], nullptr, nullptr, TRUE,
                              CREATE_SUSPENDED | CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                              &process_) != FALSE;
  }
  ~Console() {
    if (started_) {
      CloseHandle(process_.hThread);
      CloseHandle(process_.hProcess);
    }
    if (out_ != INVALID_HANDLE_VALUE) CloseHandle(out_);
  }
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;
  bool Started() const { return started_; }
  void Go() { ResumeThread(process_.hThread); }
  // The exit code; a run that hangs is ended.
  DWORD Finish() {
    // Returned when the run had to be ended. Being other than 0, it fails the caller's check just
    // as an error exit does.
    DWORD code = 0xDEAD;
    if (WaitForSingleObject(process_.hProcess, 120000) != WAIT_OBJECT_0)
      TerminateProcess(process_.hProcess, code);
    else
      GetExitCodeProcess(process_.hProcess, &code);
    CloseHandle(out_);  // what it wrote can be read now
    // Marks the handle as closed, so that the destructor does not close it a second time.
    out_ = INVALID_HANDLE_VALUE;
    return code;
  }

 private:
  HANDLE out_ = INVALID_HANDLE_VALUE;
  PROCESS_INFORMATION process_ = {};
  bool started_ = false;
};

// Runs the consoles together: all started held, then let go at once.
void RunTogether(const std::vector<std::string>& commands, const ScratchFolder& folder) {
  // Held by pointer because a Console can be neither copied nor moved, which a vector needs when
  // it grows.
  std::vector<std::unique_ptr<Console>> consoles;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    consoles.push_back(std::make_unique<Console>(
        commands[i], folder.Wide() + L"out" + std::to_wstring(i) + L".txt"));
    ASSERT_TRUE(consoles.back()->Started()) << commands[i];
  }
  // Reached only when every process exists, so the slow work of creating them does not spread out
  // their starts and their runs can overlap on the memory file.
  for (auto& console : consoles) console->Go();
  for (std::size_t i = 0; i < consoles.size(); ++i)
    EXPECT_EQ(consoles[i]->Finish(), 0u)
        << commands[i] << "\n"
        << ReadFileBytes(folder.Wide() + L"out" + std::to_wstring(i) + L".txt");
}

class MemoryWriters : public ::testing::Test {
 protected:
  // Quoted for use inside a command line, so that a folder with spaces stays one argument.
  std::string Path(const std::wstring& name) const {
    return "\"" + Narrow(work_.Wide() + name) + "\"";
  }

  fixture::ScopedRegistration controls_{fixture::FixturePath(fixture::kOcxTestModule)};
  ScratchFolder work_{L"ocxwrap-writers"};
};

// First finds out what each wrap teaches by itself, then runs three wraps and three learns at once
// on one file and expects the union of it all.
TEST_F(MemoryWriters, ConsolesStartedTogetherOnOneMemoryKeepEveryOnesEntries) {
  ASSERT_TRUE(SUCCEEDED(controls_.result()));
  const std::vector<std::string> wraps = {fixture::kGauge.clsid, fixture::kDial.clsid,
                                          kBrowserClsid};
  // What each wrap teaches an empty memory on its own.
  std::set<std::string> wrapKeys;
  // Each wrap gets an empty memory of its own but writes the same alone.opk, hence --overwrite.
  // Keys that two controls have in common fall together in the set, as they do in the shared
  // memory.
  for (std::size_t i = 0; i < wraps.size(); ++i) {
    const std::wstring memory = L"alone" + std::to_wstring(i) + L".log";
    RunTogether({"wrap " + wraps[i] + " -o " + Path(L"alone.opk") + " --overwrite --memory " +
                 Path(memory)},
                work_);
    for (const auto& entry : EntriesOf(ReadFileBytes(work_.Wide() + memory)))
      wrapKeys.insert(entry.first);
  }

  // An entry from before the runs, to show that the writers add to the file instead of starting it
  // anew.
  ASSERT_TRUE(WriteFileBytes(work_.Wide() + L"shared.log", "##Earlier = 早先的\r\n\r\n\r\n"));
  std::vector<std::string> commands;
  for (std::size_t i = 0; i < wraps.size(); ++i)
    commands.push_back("wrap " + wraps[i] + " -o " +
                       Path(L"together" + std::to_wstring(i) + L".opk") + " --memory " +
                       Path(L"shared.log"));
  const std::vector<std::string> tags = {"a", "b", "c"};
  for (const std::string& tag : tags) {
    const std::wstring package = L"team-" + e2e::FromGbk(tag) + L".opk";
    ASSERT_TRUE(WriteFileBytes(work_.Wide() + package, TeamPackage(tag, 40)));
    commands.push_back("learn " + Path(package) + " --memory " + Path(L"shared.log"));
  }
  RunTogether(commands, work_);

  const std::map<std::string, std::string> shared =
      EntriesOf(ReadFileBytes(work_.Wide() + L"shared.log"));
  EXPECT_EQ(shared.count("Earlier"), 1u);
  for (const std::string& key : wrapKeys) EXPECT_EQ(shared.count(key), 1u) << key;
  // Looks closely at methods 0, 13, 26 and 39 of each package, the first and the last among them;
  // the total below covers the rest.
  for (const std::string& tag : tags)
    for (int n = 0; n < 40; n += 13) {
      const std::string key = "M" + tag + "x" + std::to_string(n);
      ASSERT_EQ(shared.count(key), 1u) << key;
      EXPECT_EQ(shared.at(key), "名" + tag + "-" + std::to_string(n));
    }
  // One earlier entry, the distinct wrap keys and 3 * 40 = 120 team methods. A lost entry makes
  // the total too small, a stray one too large.
  EXPECT_EQ(shared.size(), 1 + wrapKeys.size() + 40 * tags.size());
  // The lock file beside the memory must be gone once the last writer has ended.
  EXPECT_EQ(GetFileAttributesW((work_.Wide() + L"shared.log.lock").c_str()),
            INVALID_FILE_ATTRIBUTES);
}

// Starts the window, takes the control to step 3 and names one property.
void NameAPropertyAtStep3(Session& s, const std::wstring& exe, const char* control,
                          const wchar_t* property, const wchar_t* name) {
  // A fatal failure inside a helper only returns from that helper. The macro makes it end this
  // function too, and the callers use it again to end the test.
  ASSERT_NO_FATAL_FAILURE(s.Start(exe));
  ASSERT_NO_FATAL_FAILURE(s.ChooseControl(e2e::FromGbk(control)));
  drive::Click(s.Wizard(), IDC_NEXT);
  // Both steps use the same button, so the second click waits until step 2 is showing.
  s.WaitForStep(e2e::kStep2);
  drive::Click(s.Wizard(), IDC_NEXT);
  s.WaitForStep(e2e::kStep3);
  s.ShowKind(e2e::Kind::kProperty);
  const int index = s.MemberIndex(property);
  ASSERT_GE(index, 0);
  drive::SelectListItem(s.Wizard(), IDC_MEMBER_LIST, index);
  drive::TypeText(s.Wizard(), IDC_MEMBER_NAME, name);
}

// Saves the package (the name proposed is the server file's) and closes the
// window, which writes the memory.
void SaveAndClose(Session& s, const std::wstring& package) {
  s.ClickSave();
  s.AnswerFileDialog(L"请输入欲存放到的组件包装支持库文件名：", L"ocxtest.opk", package,
                     L"save-dialog");
  // Where a host is registered, its question comes; the file is saved either way.
  HWND question = s.WaitForBox(e2e::kQuestion, 3000);
  if (question) drive::Answer(question, IDNO);
  s.Shot(L"saved");
  drive::Close(s.Wizard());
  // Waiting for the exit matters: the callers read the memory file, or close the next window,
  // right after this.
  ASSERT_TRUE(s.App().WaitForExit(20000));
}

// Creating the folder fails when an earlier run left it there, which is fine, so the result is not
// looked at.
std::wstring Screenshots() {
  const std::wstring shots = drive::OwnDirectory() + L"screenshots\\";
  CreateDirectoryW(shots.c_str(), nullptr);
  return shots;
}

// The window reads the memory at start and writes it at exit; the console
// learns in between.
TEST_F(MemoryWriters, TheWindowOpenWhileTheConsoleLearnsKeepsWhatItLearned) {
  ASSERT_TRUE(SUCCEEDED(controls_.result()));
  const std::wstring folder = e2e::FreshProgramFolder(L"writers-window");
  const std::wstring memory = folder + L"vextrin.log";
  ASSERT_TRUE(WriteFileBytes(memory, "##Earlier = 早先的\r\n\r\n\r\n"));

  Session s(Screenshots(), L"writers-");
  ASSERT_NO_FATAL_FAILURE(NameAPropertyAtStep3(s, folder + L"ocxwrap.exe",
                                               fixture::kGauge.displayName, L"Value", L"数值"));
  ASSERT_TRUE(WriteFileBytes(work_.Wide() + L"team.opk", TeamPackage("t", 200)));
  RunTogether({"learn " + Path(L"team.opk") + " --memory \"" + Narrow(memory) + "\""}, work_);
  // The 200 learned methods and the earlier entry are on disk while the window still holds what it
  // read before them. Its exit has to merge with these, not write over them.
  ASSERT_EQ(EntriesOf(ReadFileBytes(memory)).size(), 201u);
  ASSERT_NO_FATAL_FAILURE(SaveAndClose(s, folder + L"ocxtest.opk"));

  const std::map<std::string, std::string> entries = EntriesOf(ReadFileBytes(memory));
  EXPECT_EQ(entries.count("Earlier"), 1u);
  ASSERT_EQ(entries.count("Mtx199"), 1u);
  EXPECT_EQ(entries.at("Mtx199"), "名t-199");
  ASSERT_EQ(entries.count("Value"), 1u);
  EXPECT_EQ(entries.at("Value"), "数值");
  // Only the "Mtx" keys are counted, not the whole file, because saving the package may teach the
  // names of the control's other members as well.
  std::size_t learned = 0;
  for (const auto& entry : entries) learned += entry.first.compare(0, 3, "Mtx") == 0;
  EXPECT_EQ(learned, 200u);
}

// Two windows of one program folder, both open at step 3, each closed in turn.
TEST_F(MemoryWriters, TwoWindowsOpenTogetherKeepBothOnesNames) {
  ASSERT_TRUE(SUCCEEDED(controls_.result()));
  const std::wstring folder = e2e::FreshProgramFolder(L"writers-windows");
  const std::wstring memory = folder + L"vextrin.log";
  ASSERT_TRUE(WriteFileBytes(memory, "##Earlier = 早先的\r\n\r\n\r\n"));

  // Separate prefixes keep the screenshots of the two windows apart.
  Session gauge(Screenshots(), L"writers-gauge-"), dial(Screenshots(), L"writers-dial-");
  ASSERT_NO_FATAL_FAILURE(NameAPropertyAtStep3(gauge, folder + L"ocxwrap.exe",
                                               fixture::kGauge.displayName, L"Value", L"数值"));
  // The dial's window opens before the gauge's is closed, so it cannot have read "Value" at its
  // start.
  ASSERT_NO_FATAL_FAILURE(NameAPropertyAtStep3(dial, folder + L"ocxwrap.exe",
                                               fixture::kDial.displayName, L"Level", L"级别"));
  ASSERT_NO_FATAL_FAILURE(SaveAndClose(gauge, folder + L"gauge.opk"));
  // The second exit is the critical one: it has to add "Level" and leave the "Value" that the
  // first window wrote in the meantime.
  ASSERT_NO_FATAL_FAILURE(SaveAndClose(dial, folder + L"dial.opk"));

  const std::map<std::string, std::string> entries = EntriesOf(ReadFileBytes(memory));
  EXPECT_EQ(entries.count("Earlier"), 1u);
  ASSERT_EQ(entries.count("Value"), 1u);
  EXPECT_EQ(entries.at("Value"), "数值");
  ASSERT_EQ(entries.count("Level"), 1u);
  EXPECT_EQ(entries.at("Level"), "级别");
}

}  // namespace
}  // namespace ocx
