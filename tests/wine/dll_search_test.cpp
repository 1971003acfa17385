// A library of a system name planted beside the program is not loaded: the
// program asks for its libraries from the system folder only. The stand-in
// host, an ordinary program, shows that the planted library would be
// picked up otherwise.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "fixtures/fixture_ids.h"
#include "fixtures/register.h"
#include "wine/package_support.h"

namespace ocx {
namespace {

using wine_support::ScratchFolder;

// Names of libraries the program (or a library it uses) loads, and that
// are no known system libraries.
const wchar_t* const kPlantedNames[] = {L"version.dll", L"msimg32.dll"};

// Wine prefers its own libraries to ones found on disk; for these programs
// it is told to take the planted ones first, as Windows would.
class PreferPlanted {
 public:
  explicit PreferPlanted(const std::wstring& program)
      : key_(L"Software\\Wine\\AppDefaults\\" + program) {
    HKEY overrides = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, (key_ + L"\\DllOverrides").c_str(), 0, nullptr, 0,
                        KEY_SET_VALUE, nullptr, &overrides, nullptr) != ERROR_SUCCESS)
      return;
    const wchar_t order[] = L"native,builtin";
    for (const wchar_t* name : {L"version", L"msimg32"})
      RegSetValueExW(overrides, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(order),
                     sizeof order);
    RegCloseKey(overrides);
  }
  ~PreferPlanted() { RegDeleteTreeW(HKEY_CURRENT_USER, key_.c_str()); }
  PreferPlanted(const PreferPlanted&) = delete;
  PreferPlanted& operator=(const PreferPlanted&) = delete;

 private:
  std::wstring key_;
};

// Starts the copy of `program` in `folder`, waits until it is idle (its
// window is up and every library it needs at start is loaded), then ends it.
bool RunUntilIdle(const std::wstring& folder, const std::wstring& program) {
  PreferPlanted prefer(program);
  std::wstring command = L"\"" + folder + program + L"\"";
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info = {};
  if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                      &startup, &info))
    return false;
  WaitForInputIdle(info.hProcess, 20000);
  Sleep(500);  // and the first painting done
  TerminateProcess(info.hProcess, 0);
  WaitForSingleObject(info.hProcess, 5000);
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  return true;
}

// Runs the copy of the console `program` with `arguments` in `folder` to its end.
bool RunToEnd(const std::wstring& folder, const std::wstring& program,
              const std::wstring& arguments) {
  PreferPlanted prefer(program);
  std::wstring command = L"\"" + folder + program + L"\" " + arguments;
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info = {};
  if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                      folder.c_str(), &startup, &info))
    return false;
  bool ended = WaitForSingleObject(info.hProcess, 60000) == WAIT_OBJECT_0;
  if (!ended) TerminateProcess(info.hProcess, 1);
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  return ended;
}

class PlantedLibraries : public testing::Test {
 protected:
  ScratchFolder folder{L"ocxwrap-planted"};
  void SetUp() override {
    for (const wchar_t* name : kPlantedNames)
      ASSERT_TRUE(CopyFileW(fixture::FixturePath("planted.dll").c_str(),
                            (folder.Wide() + name).c_str(), FALSE));
  }
  // Names of the planted libraries that were loaded (and left a marker).
  std::wstring Loaded() {
    std::wstring loaded;
    for (const wchar_t* name : kPlantedNames) {
      std::wstring marker = folder.Wide() + name + L".loaded";
      if (GetFileAttributesW(marker.c_str()) != INVALID_FILE_ATTRIBUTES) {
        loaded += std::wstring(name) + L" ";
        DeleteFileW(marker.c_str());
      }
    }
    return loaded;
  }
};

TEST_F(PlantedLibraries, AreLoadedByAnOrdinaryProgramButNotByOurs) {
  ASSERT_TRUE(CopyFileW(fixture::FixturePath(fixture::kHostProgram).c_str(),
                        (folder.Wide() + L"tolvanhost.exe").c_str(), FALSE));
  ASSERT_TRUE(RunUntilIdle(folder.Wide(), L"tolvanhost.exe"));
  EXPECT_NE(Loaded(), L"") << "the planted libraries are not picked up at all here";

  ASSERT_TRUE(CopyFileW(fixture::FixturePath("ocxwrap.exe").c_str(),
                        (folder.Wide() + L"ocxwrap.exe").c_str(), FALSE));
  ASSERT_TRUE(RunUntilIdle(folder.Wide(), L"ocxwrap.exe"));
  std::wstring loaded = Loaded();
  EXPECT_EQ(loaded, L"") << Narrow(loaded);

  // The console twin, through a command that reaches the registry, the
  // image lists and COM.
  ASSERT_TRUE(CopyFileW(fixture::FixturePath("ocxwrap.com").c_str(),
                        (folder.Wide() + L"ocxwrap.com").c_str(), FALSE));
  ASSERT_TRUE(RunToEnd(folder.Wide(), L"ocxwrap.com", L"list"));
  loaded = Loaded();
  EXPECT_EQ(loaded, L"") << Narrow(loaded);
}

}  // namespace
}  // namespace ocx
