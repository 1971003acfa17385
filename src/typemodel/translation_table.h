// The working document of the wizard: per member kind, the rows of the
// translatable items of the loaded control, in the order the package file
// lists them, with an index of the first row of each key.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "base/keyed_list.h"
#include "typemodel/model_records.h"

namespace ocx {

enum ItemState : std::int8_t { kUnsupported = -1, kOff = 0, kOn = 1 };

struct TableRow {
  // Never changes once the row is in a table: the index finds rows by it.
  std::string key;
  std::string name;
  std::string description;
  const MemberInfo* member = nullptr;  // not owned; set on member rows
  ItemState state = kOn;
  // The name is one the glossary proposed and the user has not confirmed:
  // it goes into the package, never into the memory. Never set on an empty
  // name; every name the user types clears it.
  bool suggested = false;
};

class TranslationKind {
 public:
  int RowCount() const { return rows_.Count(); }
  const TableRow& Row(int row) const { return rows_[row]; }
  TableRow& Row(int row) { return rows_[row]; }
  auto begin() const { return rows_.begin(); }
  auto end() const { return rows_.end(); }
  auto begin() { return rows_.begin(); }
  auto end() { return rows_.end(); }

  // The first row of exactly this key (byte for byte), or -1.
  int FindRow(std::string_view key) const { return rows_.Find(key); }
  // Room for `more` rows, so that adding them does not rehash the index.
  void Reserve(std::size_t more) { rows_.Reserve(more); }
  // Appends a row for a key that is not there yet; null when it is. The
  // row lasts until the next row is added.
  TableRow* AddUnique(std::string key) { return rows_.AddUniqueKey(std::move(key)); }
  TableRow* AddUnique(const char* key) { return rows_.AddUniqueKey(key); }
  // The same for the key the parts make joined.
  TableRow* AddUnique(std::initializer_list<std::string_view> parts) {
    return rows_.AddUniqueKey(JoinedKey(parts));
  }
  // Appends a row whatever its key; an equal key that came first keeps the
  // index (hand-edited files may repeat a key).
  TableRow& Append(TableRow row) { return rows_.Append(std::move(row)); }
  void Clear() { rows_.Clear(); }

 private:
  KeyedList<TableRow, &TableRow::key> rows_;
};

class TranslationTable {
 public:
  TranslationKind& operator[](MemberKind kind) { return kinds_[static_cast<std::size_t>(kind)]; }
  const TranslationKind& operator[](MemberKind kind) const {
    return kinds_[static_cast<std::size_t>(kind)];
  }
  auto begin() const { return kinds_.begin(); }
  auto end() const { return kinds_.end(); }
  void Clear() {
    for (TranslationKind& kind : kinds_) kind.Clear();
  }
  int CountState(ItemState state) const {
    int n = 0;
    for (const TranslationKind& kind : kinds_)
      for (const TableRow& row : kind) n += row.state == state;
    return n;
  }

 private:
  std::array<TranslationKind, kMemberKindCount> kinds_;
};

// Confirms every proposed name of `rows`; the number confirmed.
inline int AcceptSuggestions(TranslationKind& rows) {
  int accepted = 0;
  for (TableRow& row : rows) {
    accepted += row.suggested;
    row.suggested = false;
  }
  return accepted;
}

// The proposed names of every kind.
inline int CountSuggestions(const TranslationTable& table) {
  int n = 0;
  for (const TranslationKind& kind : table)
    for (const TableRow& row : kind) n += row.suggested;
  return n;
}

// A loaded control and its rows: the rows point into the component's
// models, so the two live and move together (a move keeps the members
// where they are); a copy's rows would point into the original, so there
// is none.
struct Document {
  ComponentInfo component;
  TranslationTable table;

  Document() = default;
  Document(Document&&) = default;
  Document& operator=(Document&&) = default;
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // Forgets the control: nothing loaded, nothing to save.
  void Clear() { *this = Document(); }
  bool Loaded() const { return !component.clsid.empty(); }
};

}  // namespace ocx
