// What the whole run should leave in its files, built from the test
// control's rows as loading gives them (fixture_ids.h) with the user's
// edits laid over them: the package file after its explanatory block, and
// the translation memory that saving it feeds.
#pragma once

#include <string>
#include <vector>

#include "fixtures/fixture_ids.h"

namespace ocx::e2e {

struct ExpectedRow {
  std::string key;
  int state;  // -1 Unsupported, 0 Off, 1 On
  std::string name;
  std::string description;
};

// Rows per kind in table order: Constant, Property, Event, Method.
using ExpectedTable = std::vector<std::vector<ExpectedRow>>;

template <std::size_t N>
std::vector<ExpectedRow> RowsOf(const fixture::RowFixture (&rows)[N]) {
  std::vector<ExpectedRow> out;
  for (const fixture::RowFixture& r : rows) out.push_back({r.key, r.state, r.name, r.description});
  return out;
}

inline ExpectedTable GaugeTable() {
  return {RowsOf(fixture::kGaugeConstantRows), RowsOf(fixture::kGaugePropertyRows),
          RowsOf(fixture::kGaugeEventRows), RowsOf(fixture::kGaugeMethodRows)};
}

// The row of `key` in kind `kind`; nullptr when the table has none.
inline ExpectedRow* RowOf(ExpectedTable& table, int kind, const std::string& key) {
  for (ExpectedRow& row : table[kind])
    if (row.key == key) return &row;
  return nullptr;
}

inline std::string ShortKey(const std::string& key) {
  std::size_t dot = key.rfind('.');
  return dot == std::string::npos ? key : key.substr(dot + 1);
}

// The package file from the line of hyphens after its explanatory block.
inline std::string PackageBody(const std::string& name, const std::string& description,
                               const ExpectedTable& table) {
  const std::string line(60, '-');
  const std::string crlf = "\r\n";
  std::string text = line + crlf + crlf + "@@ LANG = 1" + crlf + crlf;
  text += std::string("@@ CLSID = ") + fixture::kGauge.clsid + crlf + crlf;
  text += std::string("@@ EVENT_IID = ") + fixture::kGaugeEventsIid + crlf + crlf;
  text += std::string("@@ METHOD_IID = ") + fixture::kGaugeIid + crlf + crlf;
  text += "@@ 组件名 = " + name + crlf + crlf;
  text += "@@ 组件说明信息:" + crlf + description + crlf + crlf;
  const char* sections[] = {"@@ 常量", "@@ 属性", "@@ 事件", "@@ 方法"};
  for (std::size_t kind = 0; kind < table.size(); ++kind) {
    if (table[kind].empty()) continue;
    text += sections[kind] + crlf + line + crlf + crlf;
    for (const ExpectedRow& row : table[kind]) {
      text += std::string(row.state > 0 ? "##1 " : "##0 ") + row.key + " = " + row.name + crlf;
      text += row.description + crlf + crlf;
    }
  }
  return text;
}

// The memory file after saving the table into an empty memory: every item
// with a name (none of them a proposal here) and its description under its
// short key, a later item replacing the entry of an earlier one in place; an
// item with a description alone teaches nothing.
inline std::string MemoryFile(const ExpectedTable& table) {
  std::vector<ExpectedRow> entries;
  for (const std::vector<ExpectedRow>& kind : table) {
    for (const ExpectedRow& row : kind) {
      if (row.name.empty()) continue;
      ExpectedRow entry{ShortKey(row.key), 0, row.name, row.description};
      bool replaced = false;
      for (ExpectedRow& known : entries) {
        if (known.key == entry.key) {
          known = entry;
          replaced = true;
        }
      }
      if (!replaced) entries.push_back(entry);
    }
  }
  std::string text;
  for (const ExpectedRow& e : entries)
    text += "##" + e.key + " = " + e.name + "\r\n" + e.description + "\r\n\r\n";
  return text;
}

}  // namespace ocx::e2e
