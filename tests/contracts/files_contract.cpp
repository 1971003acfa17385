// What every file port does: replace whole files without leaving them half
// written, leave read-only ones alone, rename without replacing, read files
// others hold open, tell files and folders apart, make folders and find
// files by name.
#include <string>

#include "contracts/port_contracts.h"

namespace ocx::contracts {
namespace {

// Each case starts on a fresh rig whose folder holds one package, target, with the bytes "old
// bytes". A case arranges the world through rig(), acts through files(), and then checks what was
// returned as well as which files and bytes are left, so a call that fails but still changes
// something is caught.
class FilesCase : public Contract<FilesRig> {
 protected:
  void SetUp() override {
    // Has to come first: it makes the rig, and rig() dereferences a null pointer until then.
    Contract::SetUp();
    folder = rig().Folder();
    target = folder + "gauge.opk";
    rig().Put(target, "old bytes");
  }
  FileSystemPort& files() { return rig().Files(); }
  // A failed read becomes a text that no case stores in a file, so it shows up as a mismatch in
  // the comparison.
  std::string Read(const std::string& path) {
    std::string bytes;
    return files().ReadAll(path, &bytes) ? bytes : "(unreadable)";
  }
  // The package files in the folder, and whether a temporary file is left.
  std::size_t FileCount() { return files().List(folder + "*.opk").size(); }
  // Sees a temporary file only if it lies in the case's folder under a name ending in .tmp.
  bool TemporaryLeft() { return !files().List(folder + "*.tmp").empty(); }

  // folder ends in a backslash, so file names are appended to it directly.
  std::string folder, target;
};

TEST_P(FilesCase, ReplacingAndCopyingWriteTheWholeBytes) {
  ASSERT_TRUE(files().ReplaceWith(target, "new bytes"));
  EXPECT_EQ(Read(target), "new bytes");
  ASSERT_TRUE(files().ReplaceWith(folder + "fresh.opk", "fresh"));
  EXPECT_EQ(Read(folder + "fresh.opk"), "fresh");
  // Unlike Rename, Copy replaces an existing file of the new name.
  ASSERT_TRUE(files().Copy(target, folder + "fresh.opk"));
  EXPECT_EQ(Read(folder + "fresh.opk"), "new bytes");
  EXPECT_FALSE(files().Copy(folder + "missing.opk", folder + "fresh.opk"));
  // target and fresh.opk; the copy without a source has added nothing.
  EXPECT_EQ(FileCount(), 2u);
  EXPECT_FALSE(TemporaryLeft());
}

TEST_P(FilesCase, ReadOnlyTargetIsNeverReplaced) {
  rig().MakeReadOnly(target);
  EXPECT_TRUE(files().IsReadOnly(target));
  EXPECT_FALSE(files().ReplaceWith(target, "new"));
  EXPECT_FALSE(files().Copy(folder + "nowhere.opk", target));
  EXPECT_EQ(Read(target), "old bytes");
  EXPECT_TRUE(files().IsReadOnly(target));
  // False is also the answer for a file that does not exist, so it does not prove that there is
  // one.
  EXPECT_FALSE(files().IsReadOnly(folder + "missing.opk"));
  EXPECT_EQ(FileCount(), 1u);
  EXPECT_FALSE(TemporaryLeft());
}

TEST_P(FilesCase, ATemporaryFileThatCannotBeWrittenLeavesTheTarget) {
  rig().FailWrites(true);
  EXPECT_FALSE(files().ReplaceWith(target, "new"));
  EXPECT_EQ(Read(target), "old bytes");
  EXPECT_FALSE(TemporaryLeft());
  // The same call must now succeed: the failure may leave nothing behind that blocks a later
  // replacement.
  rig().FailWrites(false);
  EXPECT_TRUE(files().ReplaceWith(target, "new"));
  EXPECT_EQ(Read(target), "new");
}

TEST_P(FilesCase, WithoutRoomForATemporaryFileTheTargetIsRewrittenInPlace) {
  rig().ForbidTemporaryFiles(folder);
  ASSERT_TRUE(files().ReplaceWith(target, "new"));
  EXPECT_EQ(Read(target), "new");
  // The rewrite fails: the old bytes are put back, and no more.
  rig().FailWrites(true);
  EXPECT_FALSE(files().ReplaceWith(target, "much longer new bytes"));
  // Putting back has to restore the length too: "new" is 3 bytes and the failed text 21, so a
  // longer part already written would otherwise remain as a tail.
  EXPECT_EQ(Read(target), "new");
  EXPECT_EQ(FileCount(), 1u);
  EXPECT_FALSE(TemporaryLeft());
}

TEST_P(FilesCase, RenamingNeverReplacesAFileOfTheNewName) {
  const std::string renamed = folder + "gauge.opk.bak", other = folder + "other.opk";
  rig().Put(other, "other bytes");
  ASSERT_TRUE(files().Rename(target, renamed));
  EXPECT_FALSE(files().Exists(target));
  EXPECT_EQ(Read(renamed), "old bytes");
  // A refused rename leaves both files as they were, the source under its old name and the other
  // with its bytes.
  EXPECT_FALSE(files().Rename(other, renamed));
  EXPECT_EQ(Read(other), "other bytes");
  EXPECT_EQ(Read(renamed), "old bytes");
  EXPECT_FALSE(files().Rename(folder + "missing.opk", folder + "anything.opk"));
  EXPECT_FALSE(files().Exists(folder + "anything.opk"));
}

TEST_P(FilesCase, AFileAnotherProgramWritesCanStillBeRead) {
  // On Windows a reader must agree to share writing with the program that has the file open, or
  // opening it fails.
  rig().HoldOpenForWriting(target);
  EXPECT_EQ(Read(target), "old bytes");
  EXPECT_TRUE(files().Exists(target));
}

TEST_P(FilesCase, ALockHasOneHolderAtATimeAndOutlivesNone) {
  const std::string lock = folder + "vextrin.log.lock";
  std::unique_ptr<FileLock> first, second;
  ASSERT_EQ(files().Lock(lock, 0, &first), LockOutcome::Held);
  ASSERT_TRUE(first);
  EXPECT_EQ(files().Lock(lock, 60, &second), LockOutcome::Busy);
  EXPECT_FALSE(second);
  // Destroying the FileLock is what releases the hold.
  first.reset();
  EXPECT_FALSE(files().Exists(lock));  // given up: nothing left behind
  ASSERT_EQ(files().Lock(lock, 0, &second), LockOutcome::Held);
  second.reset();

  // A holder that crashed leaves its file, but not its hold.
  rig().HoldLockElsewhere(lock);
  // Together with the steps below this shows that the file's existence does not decide who holds
  // the lock: the file is there both times, but Busy turns into Held once the other holder has
  // ended.
  EXPECT_EQ(files().Lock(lock, 60, &first), LockOutcome::Busy);
  rig().EndOtherHolder();
  EXPECT_TRUE(files().Exists(lock));
  ASSERT_EQ(files().Lock(lock, 0, &first), LockOutcome::Held);
  first.reset();
  EXPECT_FALSE(files().Exists(lock));

  // A lock file that cannot be made is told apart from one that is held, so a caller need not keep
  // trying.
  EXPECT_EQ(files().Lock(folder + "missing\\vextrin.log.lock", 1000, &first),
            LockOutcome::Unavailable);
  EXPECT_FALSE(first);
}

TEST_P(FilesCase, FolderExistsOnlyForFolders) {
  struct Case {
    std::string path;
    // The expected answer. In the table below, folder still means the fixture's path, not this
    // field.
    bool folder;
  };
  ASSERT_TRUE(files().MakeFolder(folder + "made"));
  const Case cases[] = {
      {folder, true},
      {folder.substr(0, folder.size() - 1), true},  // without its last backslash
      {folder + "made", true},
      {folder + "made\\", true},
      {target, false},  // a file
      {target + "\\", false},
      {folder + "missing", false},
      {folder + "missing\\deeper\\", false},
  };
  for (const Case& c : cases) EXPECT_EQ(files().FolderExists(c.path), c.folder) << c.path;
}

TEST_P(FilesCase, SameFileSeesOtherLetterCaseButNotACopy) {
  rig().Put(folder + "copy.opk", "old bytes");
  EXPECT_TRUE(files().SameFile(target, folder + "GAUGE.OPK"));
  // The copy holds the same bytes, so comparing contents would give the wrong answer.
  EXPECT_FALSE(files().SameFile(target, folder + "copy.opk"));
  EXPECT_FALSE(files().SameFile(target, folder + "missing.opk"));
  // Equal paths are not enough; the file has to exist.
  EXPECT_FALSE(files().SameFile(folder + "missing.opk", folder + "missing.opk"));
}

TEST_P(FilesCase, FoldersCanBeMadeAndTestedForWriting) {
  EXPECT_TRUE(files().CanWriteIn(folder));
  EXPECT_FALSE(TemporaryLeft());  // the probe is gone again
  // Neither level exists yet, so MakeFolder has to create the outer folder before the inner one.
  std::string nested = folder + "一\\二";
  EXPECT_TRUE(files().MakeFolder(nested + "\\"));
  EXPECT_TRUE(files().CanWriteIn(nested));
  EXPECT_TRUE(files().MakeFolder(nested));  // already there
}

TEST_P(FilesCase, SearchFileFindsBareNamesInItsFoldersAndOthersWhereTheySay) {
  const std::string name = "ocxwrap-contract.hlp";
  rig().Put(folder + name, "help");
  rig().AddSearchFolder(folder);
  std::string found;
  ASSERT_TRUE(files().SearchFile("OCXWRAP-contract.hlp", &found));
  // The name comes back spelled as it was asked for, not as the file was created.
  EXPECT_EQ(found, folder + "OCXWRAP-contract.hlp");
  ASSERT_TRUE(files().SearchFile(folder + name, &found));
  EXPECT_EQ(found, folder + name);
  // A name with a folder is looked for only there, although the search folder added above holds a
  // file of that name.
  EXPECT_FALSE(files().SearchFile(folder + "elsewhere\\" + name, &found));
  EXPECT_FALSE(files().SearchFile("no-such-help-file.hlp", &found));
  EXPECT_FALSE(files().SearchFile("", &found));
}

// The cases above run on every rig the test program offers.
INSTANTIATE_TEST_SUITE_P(Files, FilesCase, testing::ValuesIn(FilesRigs()), RigName<FilesRig>);

}  // namespace
}  // namespace ocx::contracts
