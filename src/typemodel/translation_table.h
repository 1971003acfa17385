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
#include <vector>

#include "base/keyed_list.h"
#include "typemodel/model_records.h"

namespace ocx {

enum ItemState : std::int8_t { kUnsupported = -1, kOff = 0, kOn = 1 };

// What a row names: a member of its kind, a parameter of an event or method,
// or an enumeration constant.
enum class RowRole : std::int8_t { Member, Parameter, Constant };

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

  // Where the row stands, as the load found it; the window reads it here
  // and never from the key.
  RowRole role = RowRole::Member;
  // A parameter row: its member's row, in the same kind. A constant row: the
  // enumeration it was first read from (TranslationTable::Enumeration). -1
  // on a member row.
  int parent = -1;
  // Where the row's own name (member, parameter or constant) starts in key.
  std::uint32_t shortAt = 0;
  // A member row of an event or method: where its parameter rows are listed
  // (TranslationKind::ParamRows), and how many.
  int paramsAt = 0;
  int paramCount = 0;
  // A property row: the enumerations of its own type and then of each
  // parameter's type, in that order; one reached twice is there twice.
  std::vector<int> enumerations{};
  // A property row: the enumeration its member list item counts the
  // constants of (its own type's, else its first parameter's), or -1.
  int enumeration = -1;

  // The row's own name: the last part of its key.
  std::string_view ShortKey() const {
    const std::string_view whole(key);
    return whole.substr(shortAt < whole.size() ? shortAt : whole.size());
  }
};

// An enumeration some property uses, as the load read it.
struct EnumerationInfo {
  std::string name;
  int declared = 0;            // the constants the type declares
  std::vector<int> constants;  // the Constant rows of those read, in declaration order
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
  void Clear() {
    rows_.Clear();
    paramRows_.clear();
  }

  // Row numbers from one list, in order.
  struct RowList {
    const int* first;
    const int* last;
    const int* begin() const { return first; }
    const int* end() const { return last; }
    int size() const { return static_cast<int>(last - first); }
  };
  // The parameter rows of member row `member`, in order.
  RowList ParamRows(int member) const {
    const TableRow& row = Row(member);
    const int* at = paramRows_.data() + row.paramsAt;
    return RowList{at, at + row.paramCount};
  }
  // Lists row `param` as the next parameter row of member row `member`.
  // One list for the whole kind, each member's rows in one run: a member
  // whose run is no longer the last (a member of the same name met later
  // brings more) has it copied to the end first.
  void AddParamRow(int member, int param) {
    TableRow& row = Row(member);
    const int end = static_cast<int>(paramRows_.size());
    if (row.paramCount == 0) {
      row.paramsAt = end;
    } else if (row.paramsAt + row.paramCount != end) {
      for (int i = 0; i < row.paramCount; ++i) {
        const int kept = paramRows_[static_cast<std::size_t>(row.paramsAt + i)];
        paramRows_.push_back(kept);
      }
      row.paramsAt = end;
    }
    paramRows_.push_back(param);
    ++row.paramCount;
  }

 private:
  KeyedList<TableRow, &TableRow::key> rows_;
  std::vector<int> paramRows_;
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
    enumerations_.clear();
  }
  // The enumerations the properties use (TableRow::enumerations and
  // TableRow::parent of a constant row index them).
  int EnumerationCount() const { return static_cast<int>(enumerations_.size()); }
  const EnumerationInfo& Enumeration(int index) const {
    return enumerations_[static_cast<std::size_t>(index)];
  }
  EnumerationInfo& Enumeration(int index) { return enumerations_[static_cast<std::size_t>(index)]; }
  int AddEnumeration(EnumerationInfo enumeration) {
    enumerations_.push_back(std::move(enumeration));
    return EnumerationCount() - 1;
  }
  int CountState(ItemState state) const {
    int n = 0;
    for (const TranslationKind& kind : kinds_)
      for (const TableRow& row : kind) n += row.state == state;
    return n;
  }

 private:
  std::array<TranslationKind, kMemberKindCount> kinds_;
  std::vector<EnumerationInfo> enumerations_;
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
