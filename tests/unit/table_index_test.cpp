// The first-key index of the table's rows against the plain scan it stands in for.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "typemodel/translation_table.h"

namespace ocx {
namespace {

int FirstByScan(const TranslationKind& rows, const std::string& key) {
  for (int i = 0; i < rows.RowCount(); ++i)
    if (rows.Row(i).key == key) return i;
  return -1;
}

TEST(RowIndex, AgreesWithTheScanWhileRowsGrowAndRepeatKeys) {
  TranslationKind rows;
  EXPECT_EQ(rows.FindRow("x"), -1);
  for (int i = 0; i < 3000; ++i) {
    // Every third key repeats an earlier one: the first row must win.
    rows.Append(TableRow{"I.M" + std::to_string(i % 3 == 2 ? i / 2 : i), "", "", nullptr, kOn});
    if (i % 7 == 0) {
      for (int probe : {0, i / 2, i, i + 1}) {
        std::string key = "I.M" + std::to_string(probe);
        ASSERT_EQ(rows.FindRow(key), FirstByScan(rows, key)) << key << " after " << i;
      }
    }
  }
  EXPECT_EQ(rows.FindRow("i.m1"), -1);  // bytes compared exactly
  EXPECT_EQ(rows.AddUnique("I.M0"), nullptr);
  ASSERT_NE(rows.AddUnique("I.new"), nullptr);
  EXPECT_EQ(rows.FindRow("I.new"), rows.RowCount() - 1);
}

TEST(RowIndex, StartsOverAfterClearAndSurvivesAMove) {
  TranslationKind rows;
  for (const char* key : {"a", "b", "c"}) rows.AddUnique(key);
  EXPECT_EQ(rows.FindRow("c"), 2);
  rows.Clear();
  rows.AddUnique("c");
  EXPECT_EQ(rows.FindRow("c"), 0);
  EXPECT_EQ(rows.FindRow("a"), -1);

  // Short keys live inside the row itself: the index must still find them
  // once the rows have moved to another owner.
  for (int i = 0; i < 100; ++i) rows.AddUnique("k" + std::to_string(i));
  TranslationKind moved = std::move(rows);
  EXPECT_EQ(moved.FindRow("k42"), 43);
  EXPECT_EQ(moved.FindRow("c"), 0);
}

}  // namespace
}  // namespace ocx
