// The real file, registry, system and host-window adapters as rigs of the
// port contracts (tests/contracts), which the fakes pass too, and what only
// Windows shows: attributes kept, spellings through "..", search order.
#include <gtest/gtest.h>
#include <windows.h>
#include <ole2.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "contracts/port_contracts.h"
#include "fixtures/fixture_ids.h"
#include "fixtures/register.h"
#include "platform/win32/control_factory_win.h"
#include "platform/win32/file_win.h"
#include "platform/win32/host_window_win.h"
#include "platform/win32/module_win.h"
#include "platform/win32/registry_win.h"
#include "platform/win32/system_win.h"
#include "platform/win32/text_win.h"
#include "wine/locked_folder.h"
#include "wine/package_support.h"

namespace ocx {
namespace {

using wine_support::ReadFileBytes;
using wine_support::ScratchFolder;
using wine_support::WriteFileBytes;

// Files whose temporary files can be forbidden and whose writes can fail:
// with `failWrites`, writing the new bytes of each ReplaceWith fails part
// way (a full disk that still has room for the old bytes).
class RiggedFiles : public Win32Files {
 public:
  // While set, MakeTemporaryFile reports failure without calling the real one, so no stray file
  // appears.
  bool noTemporaryFile = false;
  bool failWrites = false;
  bool ReplaceWith(const std::string& path, const std::string& bytes) override {
    // Set anew on each call, so one write fails per ReplaceWith. A second write within the same
    // call, such as putting the old bytes back, goes through.
    writesToFail_ = failWrites ? 1 : 0;
    return Win32Files::ReplaceWith(path, bytes);
  }

 protected:
  bool MakeTemporaryFile(const std::wstring& folder, std::wstring* temp) override {
    return !noTemporaryFile && Win32Files::MakeTemporaryFile(folder, temp);
  }
  bool WriteBytes(void* file, const std::string& bytes) override {
    if (writesToFail_ > 0) {
      --writesToFail_;
      // Half the bytes really reach the file, so a caller that leaves it as it is gets caught: of
      // the five in "bytes", two are written.
      Win32Files::WriteBytes(file, bytes.substr(0, bytes.size() / 2));  // a partial write
      return false;
    }
    return Win32Files::WriteBytes(file, bytes);
  }

 private:
  int writesToFail_ = 0;
};

// Removes everything in `folder` (which ends in a backslash), subfolders too.
void EmptyFolder(const std::wstring& folder) {
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((folder + L"*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    std::wstring name = data.cFileName;
    // Following these entries would lead the recursion back into this folder or up into its
    // parent.
    if (name == L"." || name == L"..") continue;
    std::wstring path = folder + name;
    // DeleteFileW refuses a read-only file. The branch below still sees the folder bit, as data
    // was filled before this change.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      // The subfolder is emptied first because RemoveDirectoryW takes only empty ones; the added
      // backslash keeps the rule for `folder`.
      EmptyFolder(path + L"\\");
      RemoveDirectoryW(path.c_str());
    } else {
      DeleteFileW(path.c_str());
    }
  } while (FindNextFileW(find, &data));
  FindClose(find);
}

// Each test starts with gauge.opk holding "old bytes" in a fresh folder. The member order matters:
// target is built from folder, and targetGbk from target.
class Win32FilesTest : public testing::Test {
 protected:
  ScratchFolder folder{L"ocxwrap-files"};
  std::wstring target = folder.Wide() + L"gauge.opk";
  std::string targetGbk = Narrow(target);
  Win32Files files;
  void SetUp() override { ASSERT_TRUE(WriteFileBytes(target, "old bytes")); }
  // Runs before the folder member is destroyed, so that a file left read-only can still be deleted
  // with it.
  void TearDown() override { SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL); }
};

TEST_F(Win32FilesTest, ReplacingKeepsTheOldFilesAttributes) {
  ASSERT_TRUE(SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_HIDDEN));
  // Shows that the file system records the attribute at all, so a failure after the replace points
  // to ReplaceWith.
  ASSERT_TRUE(GetFileAttributesW(target.c_str()) & FILE_ATTRIBUTE_HIDDEN);
  ASSERT_TRUE(files.ReplaceWith(targetGbk, "new bytes"));
  EXPECT_EQ(ReadFileBytes(target), "new bytes");
  EXPECT_TRUE(GetFileAttributesW(target.c_str()) & FILE_ATTRIBUTE_HIDDEN);
  // This sets the whole attribute set, so the file is no longer hidden from here on. A read-only
  // target must be refused and stay read-only.
  ASSERT_TRUE(SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(files.ReplaceWith(targetGbk, "newer"));
  EXPECT_TRUE(GetFileAttributesW(target.c_str()) & FILE_ATTRIBUTE_READONLY);
}

// Where no temporary file can be made but the folder takes new files, a
// missing target is made in place, and not left half written.
TEST_F(Win32FilesTest, WithoutATemporaryFileAMissingTargetIsMadeInPlace) {
  RiggedFiles cramped;
  cramped.noTemporaryFile = true;
  std::wstring other = folder.Wide() + L"other.opk";
  cramped.failWrites = true;
  EXPECT_FALSE(cramped.ReplaceWith(Narrow(other), "bytes"));
  // The failed write got two of five bytes out, so the file had been started; it must be gone, not
  // merely short.
  EXPECT_EQ(GetFileAttributesW(other.c_str()), INVALID_FILE_ATTRIBUTES);
  cramped.failWrites = false;
  EXPECT_TRUE(cramped.ReplaceWith(Narrow(other), "bytes"));
  EXPECT_EQ(ReadFileBytes(other), "bytes");
}

TEST_F(Win32FilesTest, SameFileSeesThroughSpellings) {
  std::string spelled = folder.Gbk() + "sub\\..\\GAUGE.OPK";
  // ScratchFolder deletes files only, so this subfolder has to be removed by the test, or the
  // scratch folder itself would stay behind.
  CreateDirectoryW((folder.Wide() + L"sub").c_str(), nullptr);
  EXPECT_TRUE(files.SameFile(targetGbk, spelled));
  RemoveDirectoryW((folder.Wide() + L"sub").c_str());
}

// The fakes take every folder as there (unless made unwritable); Windows
// says a missing one cannot be written in.
TEST_F(Win32FilesTest, AMissingFolderCannotBeWrittenIn) {
  EXPECT_FALSE(files.CanWriteIn(Narrow(folder.Wide() + L"一\\二")));
}

// A folder where no file can be made (Program Files to a standard user):
// asking for a unique name there still gives one, so only a file tells.
TEST_F(Win32FilesTest, AFolderNothingCanBeCreatedInIsNotWritableAndItsFilesAreRewrittenInPlace) {
  wine_support::ImmutableFolder locked(L"ocxwrap-locked", {target});
  // Where the folder cannot be prepared the test is skipped, as its checks would say nothing about
  // the adapter.
  if (!locked.Ready()) GTEST_SKIP() << "no folder can be made immutable here";
  EXPECT_FALSE(files.CanWriteIn(locked.Gbk()));
  const std::string inside = locked.Gbk() + "gauge.opk";
  // Rewriting a file that exists needs no new entry in the folder, so it works; other.opk below
  // would need one and is refused.
  EXPECT_TRUE(files.ReplaceWith(inside, "new bytes"));
  EXPECT_EQ(ReadFileBytes(Widen(inside)), "new bytes");
  EXPECT_FALSE(files.ReplaceWith(locked.Gbk() + "other.opk", "x"));
  EXPECT_EQ(locked.Names(), std::vector<std::wstring>{L"gauge.opk"});
}

TEST_F(Win32FilesTest, FoldersCanBeMadeAndTestedForWriting) {
  EXPECT_TRUE(files.CanWriteIn(folder.Gbk()));
  // The one name is gauge.opk from SetUp.
  EXPECT_EQ(folder.Names().size(), 1u);  // the probe is gone again
  std::wstring nested = folder.Wide() + L"一\\二";
  EXPECT_FALSE(files.CanWriteIn(Narrow(nested)));
  EXPECT_FALSE(files.FolderExists(Narrow(nested)));
  // Neither level exists yet, so one call has to make both, and a closing backslash must not
  // disturb it.
  EXPECT_TRUE(files.MakeFolder(Narrow(nested) + "\\"));
  EXPECT_TRUE(files.FolderExists(Narrow(nested)));
  EXPECT_TRUE(files.FolderExists(Narrow(nested) + "\\"));
  EXPECT_TRUE(files.CanWriteIn(Narrow(nested)));
  EXPECT_TRUE(files.MakeFolder(Narrow(nested)));  // already there
  // Inner folder first: a folder that still has something in it is not removed.
  RemoveDirectoryW(nested.c_str());
  RemoveDirectoryW((folder.Wide() + L"一").c_str());
}

TEST_F(Win32FilesTest, SearchFileLooksBesideTheProgramInTheSystemAndOnPath) {
  std::string found;
  ASSERT_TRUE(files.SearchFile(fixture::kHostProgram, &found));
  EXPECT_EQ(Widen(found), fixture::FixturePath(fixture::kHostProgram));

  ASSERT_TRUE(files.SearchFile("regedit.exe", &found));  // in the Windows folder
  EXPECT_TRUE(files.Exists(found));

  // A folder on PATH, with a name longer than the old 128-byte limit.
  std::wstring longName = std::wstring(140, L'h') + L".hlp";
  ASSERT_TRUE(WriteFileBytes(folder.Wide() + longName, "help"));
  // Room for the longest value Windows allows plus its NUL. The call returns the length without
  // the NUL, and resize cuts the buffer to that, so text can be appended directly after it.
  std::wstring path(32768, L'\0');
  path.resize(GetEnvironmentVariableW(L"PATH", &path[0], 32768));
  SetEnvironmentVariableW(L"PATH", (path + L";" + folder.Wide()).c_str());
  // The result is kept and PATH put back before the assertion, which could otherwise leave the
  // test with the changed PATH in force.
  bool onPath = files.SearchFile(Narrow(longName), &found);
  SetEnvironmentVariableW(L"PATH", path.c_str());
  ASSERT_TRUE(onPath);
  EXPECT_EQ(Widen(found), folder.Wide() + longName);
  DeleteFileW((folder.Wide() + longName).c_str());

  // The bare name was found above, but a name with a folder is looked for only there, and this
  // folder has no such file.
  EXPECT_FALSE(files.SearchFile(folder.Gbk() + "regedit.exe", &found));
}

// The fake's folders are names only; Windows' are there.
TEST(Win32SystemTest, TheApplicationDataAndDocumentsFoldersAreThere) {
  Win32System system;
  for (const std::string& folder : {system.AppDataDirectory(), system.DocumentsDirectory()}) {
    DWORD attributes = GetFileAttributesW(Widen(folder).c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, so the directory bit alone would pass for a
    // missing folder.
    EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        << folder;
  }
}

// The stand-in host, started with `arguments` and ended by the test.
class Host {
 public:
  // If the process does not start, info_ stays zeroed and the destructor has nothing to end.
  // Otherwise this waits for the host's window, up to 200 times 50 ms, and returns even if none
  // has appeared.
  explicit Host(const wchar_t* arguments) {
    // The quotes keep a path with spaces in one piece. CreateProcessW may write into its command
    // line, so it gets a buffer of our own and not a literal.
    std::wstring command = L"\"" + fixture::FixturePath(fixture::kHostProgram) + L"\" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info_))
      return;
    WaitForInputIdle(info_.hProcess, 10000);
    for (int i = 0; i < 200 && !FindWindowW(L"TolvanNewFrame", nullptr); ++i) Sleep(50);
  }
  ~Host() {
    if (!info_.hProcess) return;
    // Termination needs no help from the process, so it ends a hanging host too. It only starts
    // the ending, hence the wait before the handles are closed.
    TerminateProcess(info_.hProcess, 1);
    WaitForSingleObject(info_.hProcess, 5000);
    CloseHandle(info_.hThread);
    CloseHandle(info_.hProcess);
  }
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

 private:
  PROCESS_INFORMATION info_ = {};
};

}  // namespace

namespace contracts {
namespace {

class Win32ControlsRig : public ControlsRig {
 public:
  // OleInitialize also succeeds when OLE was already started on this thread, and each success
  // needs its own OleUninitialize; a failure must have none.
  Win32ControlsRig() : oleStarted_(SUCCEEDED(OleInitialize(nullptr))) {}
  ~Win32ControlsRig() override {
    if (oleStarted_) OleUninitialize();
  }
  ControlFactoryPort& Controls() override { return controls_; }
  std::string ServerFile() override {
    return Narrow(fixture::FixturePath(fixture::kOcxNoEvtModule));
  }
  std::string NoLibraryFile() override {
    return Narrow(fixture::FixturePath(fixture::kNotAModule));
  }

 private:
  bool oleStarted_;
  Win32Controls controls_;
};

class Win32FilesRig : public FilesRig {
 public:
  ~Win32FilesRig() override {
    if (pathChanged_) SetEnvironmentVariableW(L"PATH", savedPath_.c_str());
    // Handles go before the files: one opened without delete sharing would keep its file from
    // being removed. EmptyFolder then clears subfolders and read-only files, which ScratchFolder
    // does not, and folder_ can remove itself last.
    for (HANDLE held : held_) CloseHandle(held);
    EmptyFolder(folder_.Wide());
  }
  FileSystemPort& Files() override { return files_; }
  std::string Folder() override { return folder_.Gbk(); }
  void Put(const std::string& path, const std::string& bytes) override {
    // Recorded as a failure of the running test, as the method has no result to return.
    if (!WriteFileBytes(Widen(path), bytes)) ADD_FAILURE() << "cannot write " << path;
  }
  void MakeReadOnly(const std::string& path) override {
    SetFileAttributesW(Widen(path).c_str(), FILE_ATTRIBUTE_READONLY);
  }
  // The folder is ignored: the flag holds for every ReplaceWith of this rig.
  void ForbidTemporaryFiles(const std::string&) override { files_.noTemporaryFile = true; }
  void FailWrites(bool fail) override { files_.failWrites = fail; }
  void AddSearchFolder(const std::string& folder) override {
    std::wstring path(32768, L'\0');
    path.resize(GetEnvironmentVariableW(L"PATH", &path[0], 32768));
    // Only the first call saves PATH. Starting from "A", adding B and then C gives "A;B;C", and
    // the destructor still goes back to "A".
    if (!pathChanged_) savedPath_ = path;
    pathChanged_ = true;
    SetEnvironmentVariableW(L"PATH", (path + L";" + Widen(folder)).c_str());
  }
  void HoldOpenForWriting(const std::string& path) override {
    // Others may read or delete the file meanwhile but not open it for writing; a reader must
    // itself allow sharing with a writer, or its open fails.
    HANDLE file =
        CreateFileW(Widen(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      ADD_FAILURE() << "cannot open " << path;
      return;
    }
    held_.push_back(file);
  }
  void HoldLockElsewhere(const std::string& path) override {
    // Sharing nothing makes every other open fail, as a lock held by another program would.
    // OPEN_ALWAYS creates the file if it is not there yet.
    otherHolder_ = CreateFileW(Widen(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                               OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (otherHolder_ == INVALID_HANDLE_VALUE)
      ADD_FAILURE() << "cannot hold " << path;
    else
      held_.push_back(otherHolder_);
  }
  // The system closes a crashed program's handles; nothing deletes its file.
  void EndOtherHolder() override {
    // Taken off the list before it is closed, so the destructor does not close the same handle
    // again.
    held_.erase(std::remove(held_.begin(), held_.end(), otherHolder_), held_.end());
    CloseHandle(otherHolder_);
  }

 private:
  ScratchFolder folder_{L"ocxwrap-contract"};
  HANDLE otherHolder_ = INVALID_HANDLE_VALUE;
  std::vector<HANDLE> held_;
  RiggedFiles files_;
  bool pathChanged_ = false;
  std::wstring savedPath_;
};

// Works under key names that carry the process id, so test processes running side by side do not
// touch each other's keys.
class Win32RegistryRig : public RegistryRig {
 public:
  ~Win32RegistryRig() override {
    // A null key gives HKEY_CLASSES_ROOT its normal meaning again, ending any redirection within
    // this process.
    RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
    for (const std::string& key : {root_, "Software\\Classes\\" + classKey_})
      DeleteKey(HKEY_CURRENT_USER, key);
    // Windows decides which hive a write through HKEY_CLASSES_ROOT lands in, the user's or the
    // machine's, so the class key is deleted from both.
    DeleteKey(HKEY_LOCAL_MACHINE, "Software\\Classes\\" + classKey_);
  }
  RegistryPort& Registry() override { return registry_; }
  std::string Root() override { return root_; }
  // The null name selects the key's default value. With "ab" and two trailing NULs, Set gets four
  // characters, adds the terminator and stores five, which is ten bytes.
  void SetDefault(const std::string& path, const std::string& value, int trailingNuls) override {
    // The NULs are counted into the value's size, and the string's own after them.
    Set(path, nullptr, Widen(value) + std::wstring(static_cast<std::size_t>(trailingNuls), L'\0'));
  }
  void CreateKey(const std::string& path) override { RegCloseKey(Create(path)); }
  void SetValue(const std::string& path, const std::string& name,
                const std::string& value) override {
    Set(path, Widen(name).c_str(), Widen(value));
  }
  std::string ClassKey() override { return classKey_; }
  void WriteClass(const std::string& path, const std::string& value) override {
    const std::wstring text = Widen(value);
    // Creates missing keys on the way and sets the default value. Unlike in Set, the size given
    // here leaves out the terminating NUL.
    if (RegSetValueW(HKEY_CLASSES_ROOT, Widen(classKey_ + "\\" + path).c_str(), REG_SZ,
                     text.c_str(),
                     static_cast<DWORD>(text.size() * sizeof(wchar_t))) != ERROR_SUCCESS)
      ADD_FAILURE() << "cannot write the class key " << path;
  }

 private:
  static void DeleteKey(HKEY root, const std::string& path) {
    // RegDeleteKeyW refuses a key with subkeys, so the tree below goes first. Results are not
    // checked, since a test need not have made the key.
    RegDeleteTreeW(root, Widen(path).c_str());
    RegDeleteKeyW(root, Widen(path).c_str());
  }
  // Makes the key under root_, or opens it if it is there. The caller closes the handle; on
  // failure it is null and the test is already marked failed.
  HKEY Create(const std::string& path) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, Widen(root_ + "\\" + path).c_str(), 0, nullptr, 0,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
      ADD_FAILURE() << "cannot create " << path;
    return key;
  }
  void Set(const std::string& path, const wchar_t* name, const std::wstring& value) {
    HKEY key = Create(path);
    if (!key) return;
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
  }

  std::string root_ = "Software\\ocxwrap-test-" + std::to_string(GetCurrentProcessId());
  std::string classKey_ = "ocxwrap-contract-" + std::to_string(GetCurrentProcessId());
  Win32Registry registry_;
};

class Win32ModulesRig : public ModulesRig {
 public:
  ModulePort& Modules() override { return modules_; }
  std::string NotAModule() override { return Fixture(fixture::kNotAModule); }
  std::string WithoutEntryPoints() override { return Fixture(fixture::kNoRegisterModule); }
  std::string FailingEntryPoints() override { return Fixture(fixture::kFailRegisterModule); }
  // The program itself carries the built-in picture.
  std::string Pictured() override {
    std::wstring exe = fixture::FixturePath("ocxwrap.exe");
    // An empty string tells the caller that there is no such program file here.
    return GetFileAttributesW(exe.c_str()) == INVALID_FILE_ATTRIBUTES ? std::string() : Narrow(exe);
  }

 private:
  static std::string Fixture(const char* name) { return Narrow(fixture::FixturePath(name)); }
  Win32Modules modules_;
};

class Win32SystemRig : public SystemRig {
 public:
  SystemPort& System() override { return system_; }

 private:
  Win32System system_;
};

class Win32HostWindowRig : public HostWindowRig {
 public:
  HostWindowPort& HostWindow() override { return window_; }
  void StartHost(HostBehaviour behaviour) override {
    // A new Host waits for a window by its class name only, so the old one must be gone first or
    // it would be taken for the new.
    StopHost();
    host_ = std::make_unique<Host>(behaviour == HostBehaviour::Hangs ? L"/hang" : L"");
  }
  void StopHost() override {
    if (!host_) return;
    // Ends the process; the loop then waits up to five seconds for its window to vanish, so a test
    // that looks for the host next does not find the old one.
    host_.reset();
    for (int i = 0; i < 100 && FindWindowW(L"TolvanNewFrame", nullptr); ++i) Sleep(50);
  }

 private:
  Win32HostWindow window_;
  std::unique_ptr<Host> host_;
};

// Makes the one-entry list for a contract: Rig is the interface, Real the class behind it. The
// entry holds a function, so each call builds a new rig and the old one's destructor cleans up
// after it.
template <typename Rig, typename Real>
std::vector<RigMaker<Rig>> Win32() {
  return {{"Win32", [] { return std::unique_ptr<Rig>(new Real); }}};
}

}  // namespace

// This and the functions below stand outside the unnamed namespace, so that code compiled
// separately can link to them.
std::vector<RigMaker<ControlsRig>> ControlsRigs() {
  return Win32<ControlsRig, Win32ControlsRig>();
}
std::vector<RigMaker<FilesRig>> FilesRigs() {
  return Win32<FilesRig, Win32FilesRig>();
}
std::vector<RigMaker<RegistryRig>> RegistryRigs() {
  return Win32<RegistryRig, Win32RegistryRig>();
}
std::vector<RigMaker<ModulesRig>> ModulesRigs() {
  return Win32<ModulesRig, Win32ModulesRig>();
}
std::vector<RigMaker<SystemRig>> SystemRigs() {
  return Win32<SystemRig, Win32SystemRig>();
}
std::vector<RigMaker<HostWindowRig>> HostWindowRigs() {
  return Win32<HostWindowRig, Win32HostWindowRig>();
}

}  // namespace contracts
}  // namespace ocx
