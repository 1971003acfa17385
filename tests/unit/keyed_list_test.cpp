// The keyed list behind the translation table and the memory: its index
// against the plain scan it stands in for, and adding that fails at any of
// its allocations leaving everything as it was.
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <utility>
#include <vector>

#include "allocation_failure.h"
#include "base/keyed_list.h"
#include "naming/translation_memory.h"
#include "fakes/headless_ports.h"
#include "typemodel/translation_table.h"

namespace ocx {
namespace {

int FirstByScan(const TranslationKind& rows, const std::string& key) {
  for (int i = 0; i < rows.RowCount(); ++i)
    if (rows.Row(i).key == key) return i;
  return -1;
}

TEST(KeyedListTest, TheIndexAgreesWithTheScanWhileRowsGrowAndRepeatKeys) {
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

TEST(KeyedListTest, StartsOverAfterClearAndSurvivesAMove) {
  TranslationKind rows;
  for (const char* key : {"a", "b", "c"}) rows.AddUnique(key);
  EXPECT_EQ(rows.FindRow("c"), 2);
  rows.Clear();
  EXPECT_EQ(rows.RowCount(), 0);
  EXPECT_EQ(rows.begin(), rows.end());
  rows.AddUnique("c");
  EXPECT_EQ(rows.FindRow("c"), 0);
  EXPECT_EQ(rows.FindRow("a"), -1);

  // The index must still find the keys once the rows have moved to another
  // owner, by construction or assignment.
  for (int i = 0; i < 100; ++i) rows.AddUnique("k" + std::to_string(i));
  TranslationKind moved = std::move(rows);
  EXPECT_EQ(moved.FindRow("k42"), 43);
  EXPECT_EQ(moved.FindRow("c"), 0);
  TranslationKind assigned;
  assigned.AddUnique("old");
  assigned = std::move(moved);
  EXPECT_EQ(assigned.FindRow("k99"), 100);
  EXPECT_EQ(assigned.FindRow("old"), -1);
}

std::string KeyOf(int i) {
  // Long enough that the text lives on the heap, not inside the element.
  return "Property" + std::to_string(i) + "WithAName";
}

// Adds the key of `size` to lists already holding `size` keys, failing at
// the first, second, ... allocation until one add gets through; after each
// failure the list must be exactly as before, and go on working. Returns
// how many adds failed, so that a list that never allocated shows.
template <class List, class Add, class Check>
int FailEveryAllocation(Add add, Check check) {
  int failures = 0;
  for (int size = 0; size <= 40; ++size) {
    for (int n = 1;; ++n) {
      SCOPED_TRACE("size " + std::to_string(size) + ", allocation " + std::to_string(n));
      List list;
      for (int i = 0; i < size; ++i) add(list, KeyOf(i));
      const std::string key = KeyOf(size);
      allocation::FailAt(n);
      bool threw = false;
      try {
        add(list, key);
      } catch (const std::bad_alloc&) {
        threw = true;
      }
      allocation::StopFailing();
      EXPECT_EQ(threw, allocation::Failed());
      if (!threw) {
        check(list, size + 1);
        break;
      }
      ++failures;
      check(list, size);
      add(list, KeyOf(size));
      check(list, size + 1);
      EXPECT_LT(n, 50);
      if (n >= 50) return failures;
    }
  }
  return failures;
}

TEST(KeyedListTest, AddUniqueThatRunsOutOfMemoryLeavesTheTableAsItWas) {
  // The key whole, and in the parts the loader gives it in.
  using Add = void (*)(TranslationKind&, const std::string&);
  const std::pair<const char*, Add> forms[] = {
      {"whole key",
       [](TranslationKind& rows, const std::string& key) {
         if (TableRow* row = rows.AddUnique(key)) row->name = "名";
       }},
      {"key in parts",
       [](TranslationKind& rows, const std::string& key) {
         const std::string_view text = key;
         if (TableRow* row = rows.AddUnique({text.substr(0, 3), "", text.substr(3)}))
           row->name = "名";
       }},
  };
  auto check = [](const TranslationKind& rows, int size) {
    ASSERT_EQ(rows.RowCount(), size);
    int i = 0;
    for (const TableRow& row : rows) {
      EXPECT_EQ(row.key, KeyOf(i));
      EXPECT_EQ(rows.FindRow(KeyOf(i)), i);
      ++i;
    }
    EXPECT_EQ(i, size);
    EXPECT_EQ(rows.FindRow(KeyOf(size)), -1);
    EXPECT_EQ(rows.FindRow("Property"), -1);
  };
  for (const auto& [form, add] : forms) {
    SCOPED_TRACE(form);
    EXPECT_GT(FailEveryAllocation<TranslationKind>(add, check), 0);
  }
}

TEST(KeyedListTest, AKeyInPartsIsTheKeyTheyMakeJoined) {
  TranslationKind rows;
  ASSERT_NE(rows.AddUnique({"_DGauge", ".", "Value"}), nullptr);
  EXPECT_EQ(rows.Row(0).key, "_DGauge.Value");
  EXPECT_EQ(rows.FindRow("_DGauge.Value"), 0);
  // Either form finds a key the other added.
  EXPECT_EQ(rows.AddUnique("_DGauge.Value"), nullptr);
  EXPECT_EQ(rows.AddUnique({"_DGauge.", "Val", "ue"}), nullptr);
  ASSERT_NE(rows.AddUnique("_DGauge.Max"), nullptr);
  EXPECT_EQ(rows.AddUnique({"_DGauge", ".Max"}), nullptr);
  // A long part, and an empty key.
  const std::string longName(3000, 'n');
  ASSERT_NE(rows.AddUnique({"_DGauge.", longName}), nullptr);
  EXPECT_EQ(rows.FindRow("_DGauge." + longName), 2);
  EXPECT_EQ(rows.AddUnique({"_DGauge.", longName}), nullptr);
  ASSERT_NE(rows.AddUnique({"", ""}), nullptr);
  EXPECT_EQ(rows.FindRow(""), 3);
  EXPECT_EQ(rows.RowCount(), 4);
}

TEST(KeyedListTest, RememberThatRunsOutOfMemoryLeavesTheMemoryAsItWas) {
  struct Ports {
    HeadlessFiles files;
    HeadlessSystem system;
  };
  struct Memory : Ports, TranslationMemory {
    Memory() : TranslationMemory(files, system) {}
  };
  auto add = [](Memory& memory, const std::string& key) {
    memory.Remember(key, "新名" + key, "说明");
  };
  auto check = [](const Memory& memory, int size) {
    ASSERT_EQ(memory.Entries().Count(), size);
    int i = 0;
    for (const MemoryEntry& entry : memory.Entries()) {
      EXPECT_EQ(entry.key, KeyOf(i));
      EXPECT_EQ(entry.name, "新名" + KeyOf(i));
      EXPECT_EQ(memory.Entries().Find(KeyOf(i)), i);
      ++i;
    }
    std::string name, description;
    EXPECT_FALSE(memory.Suggest(KeyOf(size), &name, &description));
    if (size > 0) {
      EXPECT_TRUE(memory.Suggest(KeyOf(size - 1), &name, &description));
      EXPECT_EQ(name, "新名" + KeyOf(size - 1));
    }
  };
  EXPECT_GT(FailEveryAllocation<Memory>(add, check), 0);

  // Remembering a key again replaces both texts or neither.
  const std::string key = KeyOf(1), name = "新名" + key, description = "新的说明" + key;
  for (int n = 1;; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n));
    Memory memory;
    for (int i = 0; i < 3; ++i) memory.Remember(KeyOf(i), "名" + KeyOf(i), "说明");
    allocation::FailAt(n);
    bool threw = false;
    try {
      memory.Remember(key, name, description);
    } catch (const std::bad_alloc&) {
      threw = true;
    }
    allocation::StopFailing();
    ASSERT_EQ(memory.Entries().Count(), 3);
    const MemoryEntry& entry = memory.Entries().Entry(1);
    EXPECT_EQ(entry.name, threw ? "名" + key : name);
    EXPECT_EQ(entry.description, threw ? std::string("说明") : description);
    if (!threw) break;
    ASSERT_LT(n, 20);
  }
}

}  // namespace
}  // namespace ocx
