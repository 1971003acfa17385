// Two writers of one memory file: each save merges what its run changed
// into the file as it is then, in turn with the others through the lock.
#include <gtest/gtest.h>

#include "naming/translation_memory.h"
#include "unit/package_test_support.h"

namespace ocx {
namespace {

using namespace testing_support;

const std::string kMemory = "C:\\Users\\user\\AppData\\Roaming\\ocxwrap\\vextrin.log";

std::string Entry(const std::string& key, const std::string& name,
                  const std::string& description = std::string()) {
  return "##" + key + " = " + name + "\r\n" + description + "\r\n\r\n";
}

class MemoryMergeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    files.Put(kMemory, Entry("Caption", "标题", "显示的文本") + Entry("Index", "索引"));
    first.Open(kMemory);
    second.Open(kMemory);
  }
  HeadlessFiles files;
  HeadlessSystem system;
  TranslationMemory first{files, system}, second{files, system};
};

TEST_F(MemoryMergeTest, TheUnionSurvivesAndTheLaterSaveOfAKeyWins) {
  first.Remember("Value", "值", "");
  first.Remember("Index", "序号", "");
  // Offered again as loaded: no change of this run, so no claim on the key.
  first.Remember("Caption", "标题", "显示的文本");
  second.Remember("Caption", "标题栏", "");
  second.Remember("Index", "下标", "");
  second.Remember("Color", "颜色", "");

  ASSERT_TRUE(second.Save());
  const std::string afterSecond = files.Get(kMemory);
  ASSERT_TRUE(first.Save());
  EXPECT_EQ(files.Get(kMemory), Entry("Caption", "标题栏") + Entry("Index", "序号") +
                                    Entry("Color", "颜色") + Entry("Value", "值"));
  EXPECT_EQ(files.Get(kMemory + ".bak"), afterSecond);
  // What the other wrote is this run's memory now, and its own changes are
  // written: a second save claims nothing again.
  std::string name, description;
  ASSERT_TRUE(first.Suggest("Color", &name, &description));
  EXPECT_EQ(name, "颜色");
  EXPECT_FALSE(first.Taught());
  second.Remember("Index", "位置", "");
  ASSERT_TRUE(second.Save());
  ASSERT_TRUE(first.Save());
  EXPECT_NE(files.Get(kMemory).find(Entry("Index", "位置")), std::string::npos);
  EXPECT_TRUE(files.heldLocks.empty());
}

TEST_F(MemoryMergeTest, ABusyLockSaysSoAndKeepsTheChangesForTheNextTry) {
  const std::string before = files.Get(kMemory);
  first.Remember("Value", "值", "");
  files.locksHeldElsewhere.insert(files.Key(kMemory + ".lock"));
  EXPECT_FALSE(first.Save());
  EXPECT_EQ(files.Get(kMemory), before);
  EXPECT_FALSE(files.Has(kMemory + ".bak"));
  EXPECT_GT(files.lastLockWait, 0);
  const std::vector<std::string> notices = first.TakeNotices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find(kMemory), std::string::npos) << notices[0];
  EXPECT_NE(notices[0].find("另一个程序"), std::string::npos) << notices[0];
  EXPECT_TRUE(first.Taught());

  files.locksHeldElsewhere.clear();
  ASSERT_TRUE(first.Save());
  EXPECT_EQ(files.Get(kMemory), before + Entry("Value", "值"));
}

TEST_F(MemoryMergeTest, RemovalsAndRenamesElsewhereAreNotUndoneByARunThatLoadedThem) {
  first.Remember("Value", "值", "");
  MemoryChanges edit;
  edit.Remove("Index");
  edit.Remove("Caption");
  edit.Set("Text", "标题", "显示的文本");
  std::vector<std::string> notices;
  ASSERT_TRUE(SaveMemoryChanges(files, system, kMemory, edit, &notices));
  EXPECT_TRUE(notices.empty());
  EXPECT_EQ(files.Get(kMemory), Entry("Text", "标题", "显示的文本"));

  ASSERT_TRUE(first.Save());
  EXPECT_EQ(files.Get(kMemory), Entry("Text", "标题", "显示的文本") + Entry("Value", "值"));

  // Applied to a run's own memory: in effect at once, written by its save.
  MemoryChanges rename;
  rename.Remove("Value");
  rename.Set("Amount", "值", "");
  second.Apply(rename);
  std::string name, description;
  EXPECT_FALSE(second.Suggest("Value", &name, &description));
  EXPECT_TRUE(second.Suggest("Amount", &name, &description));
  ASSERT_TRUE(second.Save());
  EXPECT_EQ(files.Get(kMemory), Entry("Text", "标题", "显示的文本") + Entry("Amount", "值"));
}

TEST_F(MemoryMergeTest, AFileChangedIntoSomethingUnreadableMeanwhileIsKept) {
  first.Remember("Value", "值", "");
  files.Put(kMemory, "\x01\x02 nothing of a memory");
  ASSERT_TRUE(first.Save());
  // Set aside under its own name; this run's memory written in its place.
  EXPECT_EQ(files.Get("C:\\Users\\user\\AppData\\Roaming\\ocxwrap\\vextrin.unreadable.log"),
            "\x01\x02 nothing of a memory");
  EXPECT_EQ(files.Get(kMemory),
            Entry("Caption", "标题", "显示的文本") + Entry("Index", "索引") + Entry("Value", "值"));

  // One that cannot be opened at all then is left alone, and said.
  second.Remember("Color", "颜色", "");
  files.MakeUnreadable(kMemory);
  EXPECT_FALSE(second.Save());
  files.unreadable.clear();
  EXPECT_EQ(files.Get(kMemory).find("Color"), std::string::npos);
  const std::vector<std::string> notices = second.TakeNotices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find(kMemory), std::string::npos) << notices[0];
  EXPECT_TRUE(second.Taught());
}

std::string Listed(const MemoryEntries& entries) {
  std::string text;
  for (const MemoryEntry& entry : entries)
    text += entry.key + "=" + entry.name + "/" + entry.description + ";";
  return text;
}

// Applied into a new list or in place, the result is the same; a later
// change of a key replaces an earlier one.
TEST(MemoryChangesTest, ChangesApplyAlikeIntoANewListAndInPlace) {
  MemoryChanges renames, removals;
  renames.Set("B", "丙", "说明");
  renames.Set("D", "丁", "");
  renames.Set("B", "己", "");
  removals.Set("B", "丙", "说明");
  removals.Remove("A");
  removals.Set("C", "丁", "");
  removals.Remove("C");
  removals.Set("A", "戊", "");
  removals.Set("B", "", "");
  const struct {
    const MemoryChanges& changes;
    std::string expected;
  } cases[] = {
      {renames, "A=甲/;B=己/;D=丁/;"},
      {removals, "A=戊/;B=/;"},
  };
  for (const auto& c : cases) {
    MemoryEntries base, out;
    base.AddIfNew("A", "甲", "");
    base.AddIfNew("B", "乙", "");
    c.changes.ApplyTo(base, out);
    EXPECT_EQ(Listed(out), c.expected);
    c.changes.ApplyIn(base);
    EXPECT_EQ(Listed(base), c.expected);
  }
  EXPECT_EQ(removals.Count(), 3u);
}

}  // namespace
}  // namespace ocx
