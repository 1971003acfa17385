// The key index against the plain scan it stands in for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/key_index.h"

namespace ocx {
namespace {

int FirstByScan(const std::vector<std::string>& keys, const std::string& key) {
  for (std::size_t i = 0; i < keys.size(); ++i)
    if (keys[i] == key) return static_cast<int>(i);
  return -1;
}

TEST(KeyIndex, AgreesWithTheScanWhileTheListGrowsAndRepeatsKeys) {
  std::vector<std::string> keys;
  KeyIndex index;
  EXPECT_EQ(index.Find(keys, "x"), -1);
  for (int i = 0; i < 3000; ++i) {
    // Every third key repeats an earlier one: the first position must win.
    keys.push_back("I.M" + std::to_string(i % 3 == 2 ? i / 2 : i));
    if (i % 7 == 0) {
      for (int probe : {0, i / 2, i, i + 1}) {
        std::string key = "I.M" + std::to_string(probe);
        ASSERT_EQ(index.Find(keys, key), FirstByScan(keys, key)) << key << " after " << i;
      }
    }
  }
  EXPECT_EQ(index.Find(keys, "i.m1"), -1);  // bytes compared exactly
}

TEST(KeyIndex, StartsOverWhenTheListWasEmptiedBehindIt) {
  std::vector<std::string> keys = {"a", "b", "c"};
  KeyIndex index;
  EXPECT_EQ(index.Find(keys, "c"), 2);
  keys = {"c"};
  EXPECT_EQ(index.Find(keys, "c"), 0);
  EXPECT_EQ(index.Find(keys, "a"), -1);
}

}  // namespace
}  // namespace ocx
