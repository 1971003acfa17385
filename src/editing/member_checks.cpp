// The checks of the names about to be saved, from the member page: the
// warning while the user types characters GBK lacks, the count on the
// step-three button, and the list that takes the user to each item.
#include "editing/member_items.h"
#include "editing/member_page.h"
#include "resources/resource_ids.h"

namespace ocx {

namespace {

// The result is a position in the dialog's list, fit to be passed to RunItemInfo as startAt. A row
// listed twice gives its first position; -1 means it is not listed.
int ItemIndexOf(const MemberItems& items, MemberKind kind, int row) {
  for (std::size_t t = 0; t < items.refs.size(); ++t)
    if (items.refs[t].kind == kind && items.refs[t].row == row) return static_cast<int>(t);
  return -1;
}

}  // namespace

// Keeps at most one entry for each kind, row and field, and no entry with an empty list. Typing a
// character GBK lacks adds an entry; deleting that character calls this again with an empty
// `lost`, which removes it.
void MemberPage::NoteLost(MemberKind kind, int row, bool description,
                          std::vector<std::uint32_t> lost) {
  for (auto it = lost_.begin(); it != lost_.end(); ++it) {
    if (it->kind != kind || it->row != row || it->description != description) continue;
    if (lost.empty())
      lost_.erase(it);
    else
      it->lost = std::move(lost);
    // Must follow the erase directly, as the iterator is no longer valid.
    return;
  }
  if (!lost.empty()) lost_.push_back(LostText{kind, row, description, std::move(lost)});
}

// The reference points into lost_ or to a shared empty list, so use or copy it before the next
// NoteLost or Fill.
const std::vector<std::uint32_t>& MemberPage::LostOf(MemberKind kind, int row,
                                                     bool description) const {
  static const std::vector<std::uint32_t> kNone;
  for (const LostText& text : lost_)
    if (text.kind == kind && text.row == row && text.description == description) return text.lost;
  return kNone;
}

// A negative row, as FillList passes, clears the warning.
void MemberPage::ShowTypingWarning(DialogWindow& window, MemberKind kind, int row) {
  window.SetText(
      IDC_TYPING_WARNING,
      row < 0 ? std::string() : TypingWarning(LostOf(kind, row, false), LostOf(kind, row, true)));
}

// The component has no table row; its losses are kept in the same lost_ list under Constant and
// kComponentRow, the key the component edit handlers write with.
void MemberPage::ShowComponentWarning(DialogWindow& window) {
  window.SetText(IDC_COMPONENT_TYPING_WARNING,
                 TypingWarning(LostOf(MemberKind::Constant, kComponentRow, false),
                               LostOf(MemberKind::Constant, kComponentRow, true)));
}

// No findings give "名称检查(&K)", three give "名称检查：3(&K)".
void MemberPage::ShowCheckCount(DialogWindow& window) {
  const std::size_t count = Checks().size();
  window.SetText(IDC_NAME_CHECKS,
                 count == 0 ? "名称检查(&K)" : "名称检查：" + std::to_string(count) + "(&K)");
}

MemberPage::Review MemberPage::ReviewNames(DialogWindow& window, UiServices& ui,
                                           ChecksMoment moment) {
  Review review;
  // Taken once and kept: the dialog's Chosen() is an index into this very list.
  std::vector<NameCheck> checks = Checks();
  // Only a save passes silently when there is nothing to report; at other moments the dialog opens
  // even with an empty list.
  if (moment == ChecksMoment::BeforeSave && checks.empty()) {
    review.save = true;
    return review;
  }
  NameChecksDialog dialog(checks, moment);
  dialog.DoModal(ui);
  if (dialog.Choice() == ChecksChoice::Save) review.save = true;
  if (dialog.Choice() == ChecksChoice::GoTo)
    review.changed = GoToCheck(window, ui, checks[static_cast<std::size_t>(dialog.Chosen())],
                               &review.componentEdit);
  return review;
}

// Returns true only when the information dialog changed items. For the component it just reports
// which edit is meant and leaves the focus to the caller. This case comes first because
// kComponentRow is a marker, not a row to look up.
bool MemberPage::GoToCheck(DialogWindow& window, UiServices& ui, const NameCheck& check,
                           int* componentEdit) {
  if (check.row == kComponentRow) {
    *componentEdit = check.inDescription ? IDC_COMPONENT_DESCRIPTION : IDC_COMPONENT_NAME;
    return false;
  }
  const TranslationTable& table = document_.table;
  const TranslationKind& rows = table[check.kind];
  if (check.row < 0 || check.row >= rows.RowCount()) return false;
  MemberKind kind = check.kind;
  int member = -1, item = -1;
  if (check.kind == MemberKind::Constant) {
    // The first property whose information dialog lists the constant.
    kind = MemberKind::Property;
    const TranslationKind& properties = table[kind];
    // Stops at the first match: if two properties use the same enumeration, the one with the lower
    // row is opened. A constant no property lists leaves member at -1, and nothing is selected.
    for (int r = 0; r < properties.RowCount() && item < 0; ++r) {
      if (properties.Row(r).role != RowRole::Member || properties.Row(r).member == nullptr)
        continue;
      item = ItemIndexOf(ItemsOfMember(table, kind, r), check.kind, check.row);
      if (item >= 0) member = r;
    }
  } else if (rows.Row(check.row).role == RowRole::Member) {
    member = check.row;
  } else {
    // A parameter is reached through the member that owns it; the item index then says where the
    // dialog opens.
    member = rows.Row(check.row).parent;
    if (member >= 0) item = ItemIndexOf(ItemsOfMember(table, kind, member), kind, check.row);
  }
  if (member < 0) return false;
  SelectMember(window, kind, member);
  if (item < 0) {
    const int edit = check.inDescription ? IDC_MEMBER_DESCRIPTION : IDC_MEMBER_NAME;
    window.SetFocus(edit);
    window.SelectAllText(edit);
    return false;
  }
  // Not passed on: the user came for one finding, so going past the last item does not lead to
  // another member.
  bool wentPastLast = false;
  return RunItemInfo(ui, kind, member, item, &wentPastLast);
}

}  // namespace ocx
