// The real file, registry, system and host-window adapters on the cases
// they must survive: read-only targets, no room for a temporary file,
// values with trailing NULs, searching for files, hung hosts.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "fixtures/fixture_ids.h"
#include "fixtures/register.h"
#include "platform/win32/file_win.h"
#include "platform/win32/host_window_win.h"
#include "platform/win32/registry_win.h"
#include "platform/win32/system_win.h"
#include "platform/win32/text_win.h"
#include "wine/package_support.h"

namespace ocx {
namespace {

using wine_support::ReadFileBytes;
using wine_support::ScratchFolder;
using wine_support::WriteFileBytes;

// Files whose temporary file cannot be made, and whose writes fail while
// `failWrites` lasts.
class CrampedFiles : public Win32Files {
 public:
  int failWrites = 0;

 protected:
  bool MakeTemporaryFile(const std::wstring&, std::wstring*) override { return false; }
  bool WriteBytes(void* file, const std::string& bytes) override {
    if (failWrites > 0) {
      --failWrites;
      Win32Files::WriteBytes(file, bytes.substr(0, bytes.size() / 2));  // a partial write
      return false;
    }
    return Win32Files::WriteBytes(file, bytes);
  }
};

class Win32FilesTest : public testing::Test {
 protected:
  ScratchFolder folder{L"ocxwrap-files"};
  std::wstring target = folder.Wide() + L"gauge.opk";
  std::string targetGbk = Narrow(target);
  Win32Files files;
  void SetUp() override { ASSERT_TRUE(WriteFileBytes(target, "old bytes")); }
  void TearDown() override { SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL); }
};

TEST_F(Win32FilesTest, ReadOnlyTargetIsLeftAsItWas) {
  ASSERT_TRUE(SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_TRUE(files.IsReadOnly(targetGbk));
  EXPECT_FALSE(files.ReplaceWith(targetGbk, "new"));
  EXPECT_EQ(ReadFileBytes(target), "old bytes");
  EXPECT_TRUE(GetFileAttributesW(target.c_str()) & FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(folder.Names().size(), 1u);  // no temporary file left
}

TEST_F(Win32FilesTest, ReplacingKeepsTheOldFilesAttributes) {
  EXPECT_FALSE(files.IsReadOnly(targetGbk));
  ASSERT_TRUE(SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(GetFileAttributesW(target.c_str()) & FILE_ATTRIBUTE_HIDDEN);
  ASSERT_TRUE(files.ReplaceWith(targetGbk, "new bytes"));
  EXPECT_EQ(ReadFileBytes(target), "new bytes");
  EXPECT_TRUE(GetFileAttributesW(target.c_str()) & FILE_ATTRIBUTE_HIDDEN);
  // A new file is moved into place.
  ASSERT_TRUE(files.ReplaceWith(folder.Gbk() + "fresh.opk", "fresh"));
  EXPECT_EQ(ReadFileBytes(folder.Wide() + L"fresh.opk"), "fresh");
  EXPECT_EQ(folder.Names().size(), 2u);
}

TEST_F(Win32FilesTest, WithoutATemporaryFileTheTargetIsRewrittenInPlace) {
  CrampedFiles cramped;
  ASSERT_TRUE(cramped.ReplaceWith(targetGbk, "new"));
  EXPECT_EQ(ReadFileBytes(target), "new");

  cramped.failWrites = 1;
  EXPECT_FALSE(cramped.ReplaceWith(targetGbk, "much longer new bytes"));
  EXPECT_EQ(ReadFileBytes(target), "new");  // the old bytes are back, and no more

  // A missing target is made in place, and not left half written.
  std::wstring other = folder.Wide() + L"other.opk";
  cramped.failWrites = 1;
  EXPECT_FALSE(cramped.ReplaceWith(Narrow(other), "bytes"));
  EXPECT_EQ(GetFileAttributesW(other.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(cramped.ReplaceWith(Narrow(other), "bytes"));
  EXPECT_EQ(ReadFileBytes(other), "bytes");
}

TEST_F(Win32FilesTest, SameFileSeesThroughSpellings) {
  std::string spelled = folder.Gbk() + "sub\\..\\GAUGE.OPK";
  CreateDirectoryW((folder.Wide() + L"sub").c_str(), nullptr);
  EXPECT_TRUE(files.SameFile(targetGbk, spelled));
  ASSERT_TRUE(WriteFileBytes(folder.Wide() + L"copy.opk", "old bytes"));
  EXPECT_FALSE(files.SameFile(targetGbk, folder.Gbk() + "copy.opk"));
  EXPECT_FALSE(files.SameFile(targetGbk, folder.Gbk() + "missing.opk"));
  RemoveDirectoryW((folder.Wide() + L"sub").c_str());
}

TEST_F(Win32FilesTest, FoldersCanBeMadeAndTestedForWriting) {
  EXPECT_TRUE(files.CanWriteIn(folder.Gbk()));
  EXPECT_EQ(folder.Names().size(), 1u);  // the probe is gone again
  std::wstring nested = folder.Wide() + L"一\\二";
  EXPECT_FALSE(files.CanWriteIn(Narrow(nested)));
  EXPECT_FALSE(files.FolderExists(Narrow(nested)));
  EXPECT_TRUE(files.MakeFolder(Narrow(nested) + "\\"));
  EXPECT_TRUE(files.FolderExists(Narrow(nested)));
  EXPECT_TRUE(files.FolderExists(Narrow(nested) + "\\"));
  EXPECT_TRUE(files.CanWriteIn(Narrow(nested)));
  EXPECT_TRUE(files.MakeFolder(Narrow(nested)));  // already there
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
  std::wstring path(32768, L'\0');
  path.resize(GetEnvironmentVariableW(L"PATH", &path[0], 32768));
  SetEnvironmentVariableW(L"PATH", (path + L";" + folder.Wide()).c_str());
  bool onPath = files.SearchFile(Narrow(longName), &found);
  SetEnvironmentVariableW(L"PATH", path.c_str());
  ASSERT_TRUE(onPath);
  EXPECT_EQ(Widen(found), folder.Wide() + longName);
  DeleteFileW((folder.Wide() + longName).c_str());

  EXPECT_TRUE(files.SearchFile(targetGbk, &found));
  EXPECT_FALSE(files.SearchFile(folder.Gbk() + "regedit.exe", &found));
  EXPECT_FALSE(files.SearchFile("no-such-help-file.hlp", &found));
}

TEST(Win32RegistryTest, DefaultValueEndsAtItsFirstNul) {
  std::wstring path = L"Software\\ocxwrap-test-" + std::to_wstring(GetCurrentProcessId());
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (path + L"\\InprocServer32").c_str(), 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const wchar_t value[] = L"C:\\gauge.ocx\0\0";  // two NULs counted in, and the array's own
  RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), sizeof value);
  RegCloseKey(key);

  Win32Registry registry;
  UniqueRegistryKey opened = OpenKeyHeld(registry, RegistryRoot::CurrentUser, 0, Narrow(path));
  std::string text;
  EXPECT_TRUE(registry.QueryDefaultValue(opened.get(), "InprocServer32", &text));
  EXPECT_EQ(text, "C:\\gauge.ocx");
  opened.reset();
  RegDeleteTreeW(HKEY_CURRENT_USER, path.c_str());
  RegDeleteKeyW(HKEY_CURRENT_USER, path.c_str());
}

TEST(Win32SystemTest, ConvertsUnicodeToGbkThroughCodePage936) {
  Win32System system;
  const std::string gbk("\xD6\xD0\xCE\xC4 text");
  std::string out;
  EXPECT_TRUE(system.ConvertToGbk(TextEncoding::Utf8, "\xE4\xB8\xAD\xE6\x96\x87 text", &out));
  EXPECT_EQ(out, gbk);
  EXPECT_TRUE(system.ConvertToGbk(TextEncoding::Utf16Le,
                                  std::string("\x2D\x4E\x87\x65 \0t\0e\0x\0t\0", 14), &out));
  EXPECT_EQ(out, gbk);
  EXPECT_TRUE(system.ConvertToGbk(TextEncoding::Utf16Be,
                                  std::string("\x4E\x2D\x65\x87\0 \0t\0e\0x\0t", 14), &out));
  EXPECT_EQ(out, gbk);
  EXPECT_FALSE(system.ConvertToGbk(TextEncoding::Utf8, "a\xF0\x9F\x98\x80z", &out));
  EXPECT_EQ(out.front(), 'a');
  EXPECT_NE(out.find('?'), std::string::npos);
  EXPECT_FALSE(system.ConvertToGbk(TextEncoding::Utf8, "a\xFFz", &out));

  std::string appData = system.AppDataDirectory();
  ASSERT_FALSE(appData.empty());
  EXPECT_EQ(appData.back(), '\\');
  DWORD attributes = GetFileAttributesW(Widen(appData).c_str());
  EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY));
}

// The stand-in host, started with `arguments` and ended by the test.
class Host {
 public:
  explicit Host(const wchar_t* arguments) {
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

TEST(Win32HostWindowTest, AHungHostIsGivenUpOnAndAnAnsweringOneCloses) {
  Win32HostWindow window;
  {
    Host hung(L"/hang");
    ASSERT_TRUE(window.Find("TolvanNewFrame"));
    EXPECT_FALSE(window.FlashAndClose());
  }
  for (int i = 0; i < 100 && FindWindowW(L"TolvanNewFrame", nullptr); ++i) Sleep(50);
  Host answering(L"");
  ASSERT_TRUE(window.Find("TolvanNewFrame"));
  EXPECT_TRUE(window.FlashAndClose());
  EXPECT_FALSE(window.Find("TolvanNewFrame"));
}

}  // namespace
}  // namespace ocx
