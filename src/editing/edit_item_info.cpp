// The information button of the member page: the parameters of the selected
// event or method, or the constants its property uses, in their own dialog,
// with the names written back when the user confirms a change.
#include <vector>

#include "editing/item_info_dialog.h"
#include "editing/member_items.h"
#include "editing/member_page.h"

namespace ocx {

bool MemberPage::EditItemInfo(DialogWindow& window, UiServices& ui) {
  MemberKind kind;
  int index, row;
  if (!SelectedMemberRow(window, document_.table, &kind, &index, &row)) return false;
  bool wentPastLast = false;
  return RunItemInfo(ui, kind, row, -1, &wentPastLast);
}

bool MemberPage::RunItemInfo(UiServices& ui, MemberKind kind, int row, int startAt,
                             bool* wentPastLast) {
  TranslationTable& table = document_.table;
  // A property without its member record has no enumeration to ask about.
  if (kind == MemberKind::Property && table[kind].Row(row).member == nullptr) return false;
  const MemberItems items = ItemsOfMember(table, kind, row);
  std::vector<InfoItem> shown;
  shown.reserve(items.refs.size());
  for (const ItemRef& ref : items.refs) {
    const TableRow& item = table[ref.kind].Row(ref.row);
    shown.push_back(InfoItem{std::string(item.ShortKey()), item.name, item.description,
                             LostOf(ref.kind, ref.row, false), LostOf(ref.kind, ref.row, true),
                             item.suggested});
  }

  ItemInfoDialog dialog(items.mode, std::move(shown), startAt);
  const int result = dialog.DoModal(ui);
  *wentPastLast = result == kIdOk && dialog.WentPastLast();
  if (result != kIdOk || !dialog.Modified()) return false;
  // In list order: of a constant listed twice, the later item wins.
  for (std::size_t t = 0; t < items.refs.size(); ++t) {
    TableRow& target = table[items.refs[t].kind].Row(items.refs[t].row);
    const InfoItem& edited = dialog.Items()[t];
    target.name = edited.name;
    target.description = edited.description;
    target.suggested = edited.suggested;
    NoteLost(items.refs[t].kind, items.refs[t].row, false, edited.lostName);
    NoteLost(items.refs[t].kind, items.refs[t].row, true, edited.lostDescription);
  }
  return true;
}

}  // namespace ocx
