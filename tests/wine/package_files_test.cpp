// The Win32 file adapter on a real folder of the prefix.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

#include "platform/win32/file_win.h"
#include "platform/win32/text_win.h"
#include "path/path_parts.h"
#include "wine/package_support.h"

namespace ocx {
namespace {

using wine_support::ReadFileBytes;
using wine_support::ScratchFolder;
using wine_support::WriteFileBytes;

class FilesUnderWine : public ::testing::Test {
 protected:
  ScratchFolder folder{L"ocxwrap-files"};
  Win32Files files;
  std::string Path(const char* name) const { return folder.Gbk() + name; }
};

TEST_F(FilesUnderWine, ReplaceWithWritesWholeFilesAndLeavesNothingBehind) {
  const std::string name = "仪表盘.opk";  // GBK bytes
  const std::string path = folder.Gbk() + name;
  ASSERT_TRUE(files.ReplaceWith(path, "first\r\n"));
  ASSERT_TRUE(files.ReplaceWith(path, std::string("second\0with a NUL", 17)));
  std::string bytes;
  ASSERT_TRUE(files.ReadAll(path, &bytes));
  EXPECT_EQ(bytes, std::string("second\0with a NUL", 17));
  EXPECT_EQ(folder.Names(), std::vector<std::wstring>{Widen(name)});
  EXPECT_EQ(files.List(folder.Gbk() + "*.opk"), std::vector<std::string>{name});
  EXPECT_TRUE(files.Exists(path));
  EXPECT_FALSE(files.Exists(folder.Gbk()));  // a folder is no file
  EXPECT_FALSE(files.ReplaceWith(folder.Gbk() + "missing\\x.opk", "x"));
}

TEST_F(FilesUnderWine, AFailedReplaceKeepsTheOldFile) {
  const std::string path = Path("kept.opk");
  ASSERT_TRUE(WriteFileBytes(Widen(path), "the old package"));
  // Another program holds the file open without letting it be deleted.
  HANDLE held = CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(files.ReplaceWith(path, "the new package"));
  CloseHandle(held);
  EXPECT_EQ(ReadFileBytes(Widen(path)), "the old package");
  EXPECT_EQ(folder.Names(), std::vector<std::wstring>{L"kept.opk"});  // no temporary left
}

TEST_F(FilesUnderWine, ReadingLetsOthersReadWriteAndDeleteMeanwhile) {
  const std::string path = Path("open.opk");
  ASSERT_TRUE(WriteFileBytes(Widen(path), "bytes"));
  std::string bytes;
  {
    // An editor holding the file open for writing keeps nobody from reading.
    HANDLE editor = CreateFileW(Widen(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(editor, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(files.ReadAll(path, &bytes));
    EXPECT_EQ(bytes, "bytes");
    CloseHandle(editor);
  }
  // Only a program that shares nothing keeps the file to itself.
  HANDLE exclusive = CreateFileW(Widen(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(exclusive, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(files.ReadAll(path, &bytes));
  CloseHandle(exclusive);
  EXPECT_FALSE(files.ReadAll(Path("none.opk"), &bytes));
}

// A bare name, or one with a relative folder, is a file in the current
// folder for every operation, as it is to cmd.exe.
TEST_F(FilesUnderWine, EveryPathFormNamesTheSameFileForEveryOperation) {
  ASSERT_TRUE(CreateDirectoryW((folder.Wide() + L"子 目录").c_str(), nullptr));
  wchar_t before[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, before);
  ASSERT_TRUE(SetCurrentDirectoryW(folder.Wide().c_str()));
  struct Case {
    const char* typed;
    const wchar_t* file;  // from the scratch folder
  } cases[] = {
      {"gauge.opk", L"gauge.opk"},
      {"仪表 盘.opk", L"仪表 盘.opk"},
      {".\\dot.opk", L"dot.opk"},
      {"子 目录\\sub.opk", L"子 目录\\sub.opk"},
      {"子 目录/..\\up.opk", L"up.opk"},
      {"", L"full path.opk"},  // the scratch folder's own full path
  };
  for (const Case& c : cases) {
    const std::wstring file = folder.Wide() + c.file;
    const std::string typed = *c.typed ? std::string(c.typed) : Narrow(file);
    SCOPED_TRACE(typed);
    EXPECT_TRUE(files.ReplaceWith(typed, "new"));
    EXPECT_TRUE(files.ReplaceWith(typed, "replaced"));  // over the file it wrote
    EXPECT_EQ(ReadFileBytes(file), "replaced");
    EXPECT_TRUE(files.Exists(typed));
    EXPECT_TRUE(files.SameFile(typed, Narrow(file)));
    std::string bytes;
    EXPECT_TRUE(files.ReadAll(typed, &bytes));
    EXPECT_EQ(bytes, "replaced");
    EXPECT_TRUE(files.Copy(typed, typed + ".bak"));
    EXPECT_EQ(ReadFileBytes(file + L".bak"), "replaced");
    EXPECT_TRUE(files.CanWriteIn(FolderOf(typed).empty() ? "." : FolderOf(typed)));
    DeleteFileW(file.c_str());
    DeleteFileW((file + L".bak").c_str());
  }
  SetCurrentDirectoryW(before);
  EXPECT_TRUE(folder.Names().empty());  // no temporary file left anywhere
  RemoveDirectoryW((folder.Wide() + L"子 目录").c_str());
}

TEST_F(FilesUnderWine, ListsByPatternAndCopiesOverExistingFiles) {
  ASSERT_TRUE(WriteFileBytes(folder.Wide() + L"a.opk", "a"));
  ASSERT_TRUE(WriteFileBytes(folder.Wide() + L"b.OPK", "b"));
  ASSERT_TRUE(WriteFileBytes(folder.Wide() + L"c.txt", "c"));
  std::vector<std::string> names = files.List(folder.Gbk() + "*.opk");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a.opk", "b.OPK"}));
  EXPECT_TRUE(files.List(folder.Gbk() + "nothing\\*.opk").empty());

  EXPECT_TRUE(files.Copy(Path("a.opk"), Path("b.OPK")));
  EXPECT_EQ(ReadFileBytes(folder.Wide() + L"b.OPK"), "a");
  EXPECT_FALSE(files.Copy(Path("none.opk"), Path("d.opk")));

  // Renaming never replaces another file.
  EXPECT_FALSE(files.Rename(Path("a.opk"), Path("c.txt")));
  EXPECT_EQ(ReadFileBytes(folder.Wide() + L"c.txt"), "c");
  EXPECT_TRUE(files.Rename(Path("a.opk"), Path("记忆.unreadable.log")));
  EXPECT_EQ(ReadFileBytes(folder.Wide() + L"记忆.unreadable.log"), "a");
  EXPECT_FALSE(files.Exists(Path("a.opk")));
}

}  // namespace
}  // namespace ocx
