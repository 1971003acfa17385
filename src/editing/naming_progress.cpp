/*
 * Counts how much naming is done, puts the figures into words and finds the next item still to
 * name. CountNamed and FindNextUnnamed share Counts, so a member left out of the figures is not
 * offered by the search either. They differ on proposals: a proposed name adds to the named
 * figure, yet the search stops at it.
 */
#include "editing/naming_progress.h"

#include "editing/member_items.h"

namespace ocx {

namespace {

const MemberKind kListedKinds[] = {MemberKind::Property, MemberKind::Event, MemberKind::Method};

// A member row the user is asked to name: on the list, switched on, and
// usable by the host.
bool Counts(const TableRow& row) {
  // Asking for kOn leaves out unsupported rows as well; the role test drops the parameter rows
  // that share the table with their members.
  return row.state == kOn && row.role == RowRole::Member;
}

std::string Figure(const NamedCount& count) {
  std::string figure = std::to_string(count.named) + "/" + std::to_string(count.total);
  if (count.suggested > 0) figure += "（含建议 " + std::to_string(count.suggested) + "）";
  return figure;
}

// Still to be named or confirmed.
bool Open(const TableRow& row) {
  return row.name.empty() || row.suggested;
}

std::string KindFigure(const NamingProgress& progress, MemberKind kind) {
  return std::string(MemberKindName(kind)) + " " +
         Figure(progress.kinds[static_cast<std::size_t>(kind)]);
}

}  // namespace

const char kNothingLeftNote[] = "，已无未命名项";

NamingProgress CountNamed(const TranslationTable& table) {
  NamingProgress progress;
  for (MemberKind kind : kListedKinds) {
    NamedCount& count = progress.kinds[static_cast<std::size_t>(kind)];
    for (const TableRow& row : table[kind]) {
      if (!Counts(row)) continue;
      ++count.total;
      count.named += !row.name.empty();
      count.suggested += row.suggested;
    }
    progress.all.named += count.named;
    progress.all.total += count.total;
    progress.all.suggested += count.suggested;
  }
  return progress;
}

std::string KindProgressText(const NamingProgress& progress, MemberKind shown) {
  return "已命名：" + KindFigure(progress, shown) + "，共 " + Figure(progress.all);
}

std::string ProgressLine(const NamingProgress& progress) {
  std::string line = "已命名：";
  for (MemberKind kind : kListedKinds) line += KindFigure(progress, kind) + "，";
  return line + "共 " + Figure(progress.all);
}

NextUnnamed FindNextUnnamed(const TranslationTable& table, MemberKind kind, int row) {
  int start = 0;
  while (start < 3 && kListedKinds[start] != kind) ++start;
  // A kind that is not listed, such as Constant, starts at the first property; `row` belonged to
  // the other kind and is dropped.
  if (start == 3) start = 0, row = -1;
  // Four passes: the rest of the starting kind, the two others, then the
  // starting kind's rows before `row`.
  for (int pass = 0; pass <= 3; ++pass) {
    // From event row 4 the passes take events from 4 on, methods, properties, then events 0 to 3.
    // With `row` -1 the last pass is empty.
    const MemberKind k = kListedKinds[(start + pass) % 3];
    const TranslationKind& rows = table[k];
    const int from = pass == 0 ? (row < 0 ? 0 : row) : 0;
    const int to = pass == 3 ? (row < 0 ? 0 : row) : rows.RowCount();
    // The second bound matters in the last pass, where `to` is the caller's `row` and may lie past
    // the end.
    for (int r = from; r < to && r < rows.RowCount(); ++r) {
      const TableRow& member = rows.Row(r);
      if (!Counts(member)) continue;
      if (Open(member)) return NextUnnamed{UnnamedPlace::Member, k, r, -1};
      const MemberItems items = ItemsOfMember(table, k, r);
      for (std::size_t t = 0; t < items.refs.size(); ++t) {
        if (Open(table[items.refs[t].kind].Row(items.refs[t].row)))
          return NextUnnamed{UnnamedPlace::Item, k, r, static_cast<int>(t)};
      }
    }
  }
  return NextUnnamed{};
}

}  // namespace ocx
