// The member page: the component's name and description, the member list
// of the chosen kind, and the selected member's name and description. Every
// edit writes straight into the component record or the translation table.
#include "editing/member_page.h"

#include <cstdio>

#include "editing/list_text.h"
#include "resources/resource_ids.h"
#include "text/gbk.h"

namespace ocx {

// The leading blanks set the name apart from whatever precedes it in a list text; the information
// dialog uses the same two parts.
const char kNamePart[] = "  中文名: ";
const char kSuggestedNamePart[] = "  建议名: ";
const char kMemberNameLabel[] = "成员中文名称：";
const char kSuggestedNameLabel[] = "建议中文名称：";

void MemberPage::ShowText(DialogWindow& window, int id, const std::string& text) {
  // The flag first: a single-line edit raises its change while the text is set.
  shownInPart_.erase(id);
  // The size is tested here, ahead of the write, because ShowEditText's own answer would come
  // after the change event had run. A text of exactly kShownTextLimit bytes still counts as whole;
  // one byte more marks the edit, and its change handler then ignores it.
  const bool description = id == IDC_COMPONENT_DESCRIPTION || id == IDC_MEMBER_DESCRIPTION;
  if (text.size() > kShownTextLimit) shownInPart_.insert(id);
  ShowEditText(window, id, text, description ? EditLines::Multi : EditLines::Single);
}

// Combo entry 0 is Property, hence the shift by one. With nothing selected it returns false and
// leaves *kind unset, so callers must test the result first.
bool SelectedMemberKind(const DialogWindow& window, MemberKind* kind) {
  int selection = window.ComboSelection(IDC_MEMBER_KIND);
  // Constant (0) is never offered; the entries are Property, Event, Method.
  if (selection < 0 || selection + 1 >= kMemberKindCount) return false;
  *kind = static_cast<MemberKind>(selection + 1);
  return true;
}

// A list index is not a table row, since FillList skips rows that are not members. If row 0 is a
// member, 1 and 2 its parameters and 3 the next member, list item 1 carries 3 as its data.
bool RowOfListItem(const DialogWindow& window, int index, const TranslationKind& rows, int* row) {
  std::intptr_t data = window.ListItemData(IDC_MEMBER_LIST, index);
  if (data < 0 || data >= rows.RowCount()) return false;
  *row = static_cast<int>(data);
  return true;
}

bool SelectedMemberRow(const DialogWindow& window, const TranslationTable& table, MemberKind* kind,
                       int* index, int* row) {
  *index = window.ListSelection(IDC_MEMBER_LIST);
  // The order matters: *kind has to be set before it picks the table, and the index checked before
  // its data is read. On false, *row must not be used.
  return SelectedMemberKind(window, kind) && *index >= 0 &&
         RowOfListItem(window, *index, table[*kind], row);
}

// Returns the parameter count, or -1 for a row that is not a member, which FillList uses to leave
// the row out. A method "Move" with two parameters, named "移动", reads "Move  参数数目: 2  中文名: 移动".
int MemberPage::MemberItemText(MemberKind kind, int row, std::string* text) const {
  const TranslationTable& table = document_.table;
  const TableRow& item = table[kind].Row(row);
  if (item.role != RowRole::Member) {
    *text = std::string(item.key);
    return -1;
  }
  const int params = item.paramCount;
  *text = std::string(item.ShortKey());
  if (item.state == kUnsupported) *text = "★" + *text;
  char part[64];
  if (params > 0) {
    std::snprintf(part, sizeof part, "  参数数目: %d", params);
    *text += part;
  }
  // The constant count appears only for a property whose type is an enumeration that declares at
  // least one; zero is left out.
  if (kind == MemberKind::Property && item.enumeration >= 0) {
    const int declared = table.Enumeration(item.enumeration).declared;
    if (declared > 0) {
      std::snprintf(part, sizeof part, "  使用常量数: %d", declared);
      *text += part;
    }
  }
  if (!item.name.empty()) *text += (item.suggested ? kSuggestedNamePart : kNamePart) + item.name;
  *text = BoundedItemText(*text);  // the row itself keeps its texts
  return params;
}

void MemberPage::Fill(DialogWindow& window) {
  // Entries are keyed by row number, so old ones would attach their warnings to unrelated rows of
  // the new document.
  lost_.clear();  // of the rows of the document before
  {
    // The block ends before FillList is called, because FillList returns at once while updating_
    // is set and the list would stay as it was.
    UpdateGuard guard(updating_);
    ShowText(window, IDC_COMPONENT_NAME, document_.component.name);
    ShowText(window, IDC_COMPONENT_DESCRIPTION, document_.component.description);
  }
  ShowComponentWarning(window);
  window.ComboSelect(IDC_MEMBER_KIND, 0);
  FillList(window);
}

// Empties the list, edits, warning and button first, so a kind without members shows nothing of
// the earlier selection. The guard covers the whole rebuild, since each of these writes could
// otherwise be taken for a user's edit.
void MemberPage::FillList(DialogWindow& window) {
  if (updating_) return;
  UpdateGuard guard(updating_);
  window.ListClear(IDC_MEMBER_LIST);
  ShowText(window, IDC_MEMBER_NAME, "");
  ShowText(window, IDC_MEMBER_DESCRIPTION, "");
  ShowTypingWarning(window, MemberKind::Property, -1);
  window.EnableControl(IDC_ITEM_INFO, false);

  MemberKind kind;
  if (SelectedMemberKind(window, &kind)) {
    window.SetText(IDC_ITEM_INFO,
                   kind == MemberKind::Property ? "常量中文信息...(&T)" : "参数中文信息...(&T)");
    const TranslationKind& rows = document_.table[kind];
    std::string text;
    for (int row = 0; row < rows.RowCount(); ++row) {
      if (MemberItemText(kind, row, &text) < 0) continue;
      int item = window.ListInsert(IDC_MEMBER_LIST, -1, text);
      // Only kOn is shown as checked; every other state, the starred unsupported one included,
      // appears unchecked.
      window.SetListChecked(IDC_MEMBER_LIST, item, rows.Row(row).state == kOn);
      window.SetListItemData(IDC_MEMBER_LIST, item, row);
    }
    if (window.ListCount(IDC_MEMBER_LIST) > 0) {
      window.ListSelect(IDC_MEMBER_LIST, 0);
      // Called directly, as OnSelectionChange would return at once under the guard held here.
      ShowMember(window, 0);
    }
    window.SetFocus(IDC_MEMBER_LIST);
  }
  ShowProgress(window);
}

// The caller must hold updating_, as FillList and OnSelectionChange do. Otherwise the short key
// shown for an unnamed member could come back through OnMemberNameChange and be stored as its
// name. If the list item resolves to no row, the defaults stand and the edits are emptied.
void MemberPage::ShowMember(DialogWindow& window, int listIndex) {
  std::string name;
  std::string description;
  bool enable = false;
  bool suggested = false;
  MemberKind kind = MemberKind::Property;
  int row = -1;
  const TranslationTable& table = document_.table;
  if (SelectedMemberKind(window, &kind) && RowOfListItem(window, listIndex, table[kind], &row)) {
    const TableRow& item = table[kind].Row(row);
    name = item.name.empty() ? std::string(item.ShortKey()) : item.name;
    description = item.description;
    suggested = item.suggested;
    const MemberInfo* member = item.member;
    // Without a member record the button stays disabled, matching RunItemInfo, which refuses such
    // a property. Events and methods need at least one parameter.
    if (item.role == RowRole::Member && member != nullptr)
      enable = kind == MemberKind::Property ? item.enumeration >= 0 : member->ParamCount() > 0;
  }
  if (window.IsControlEnabled(IDC_ITEM_INFO) != enable) window.EnableControl(IDC_ITEM_INFO, enable);
  ShowNameLabel(window, suggested);
  ShowText(window, IDC_MEMBER_NAME, name);
  ShowText(window, IDC_MEMBER_DESCRIPTION, description);
  ShowTypingWarning(window, kind, row);
}

void MemberPage::OnSelectionChange(DialogWindow& window) {
  if (updating_) return;
  int index = window.ListSelection(IDC_MEMBER_LIST);
  // With no selection the edits keep what they show.
  if (index < 0) return;
  UpdateGuard guard(updating_);
  ShowMember(window, index);
}

// Returns true only when a table row was written. Changes made by the page itself, edits showing
// part of a text and a missing selection all give false and leave the document alone.
bool MemberPage::OnMemberNameChange(DialogWindow& window) {
  if (updating_ || ShownInPart(IDC_MEMBER_NAME)) return false;
  MemberKind kind;
  int index, row;
  if (!SelectedMemberRow(window, document_.table, &kind, &index, &row)) return false;
  TableRow& edited = document_.table[kind].Row(row);
  // An emptied edit stores an empty name, so the member counts as unnamed and its short key is
  // shown when it is next selected.
  edited.name = gbk::Trim(window.Text(IDC_MEMBER_NAME));
  // What the user typed is theirs, whatever was proposed.
  const bool wasSuggested = edited.suggested;
  edited.suggested = false;
  if (wasSuggested) ShowNameLabel(window, false);
  // The window already gave "?" for what GBK lacks: say so while typing.
  NoteLost(kind, row, false, window.LostCharacters(IDC_MEMBER_NAME));
  ShowTypingWarning(window, kind, row);
  RefreshItemText(window, kind, index, row);
  return true;
}

// With updating_ set OnSelectionChange stays out, so the edit the user is typing in is not
// refilled while its list item is replaced.
void MemberPage::RefreshItemText(DialogWindow& window, MemberKind kind, int index, int row) {
  std::string text;
  if (MemberItemText(kind, row, &text) >= 0) {
    UpdateGuard guard(updating_);
    ReplaceItemText(window, IDC_MEMBER_LIST, index, text, ListKind::CheckList);
  }
}

void MemberPage::ShowNameLabel(DialogWindow& window, bool suggested) {
  const char* label = suggested ? kSuggestedNameLabel : kMemberNameLabel;
  if (window.Text(IDC_LABEL_MEMBER_NAME) != label) window.SetText(IDC_LABEL_MEMBER_NAME, label);
}

// Works on the kind chosen in the combo box. Property also takes in the constants, so three
// proposed constants and no proposed property still return true. False means nothing was accepted
// and no list text was touched.
bool MemberPage::AcceptShownSuggestions(DialogWindow& window) {
  MemberKind kind;
  if (!SelectedMemberKind(window, &kind)) return false;
  // A property's constants are named from its own dialog: they go with it.
  int accepted = AcceptSuggestions(document_.table[kind]);
  if (kind == MemberKind::Property) accepted += AcceptSuggestions(document_.table[MemberKind::Constant]);
  if (accepted == 0) return false;
  const int count = window.ListCount(IDC_MEMBER_LIST);
  for (int index = 0; index < count; ++index) {
    // The row comes from the item data, as list index and table row can differ.
    int row;
    if (RowOfListItem(window, index, document_.table[kind], &row))
      RefreshItemText(window, kind, index, row);
  }
  ShowNameLabel(window, false);
  return true;
}

// Covers the same rows as AcceptShownSuggestions, constants included under Property; the two must
// stay in step for the answer to match what accepting would do.
bool ShownKindHasSuggestions(const TranslationTable& table, MemberKind kind) {
  auto any = [](const TranslationKind& rows) {
    for (const TableRow& row : rows)
      if (row.suggested) return true;
    return false;
  };
  return any(table[kind]) || (kind == MemberKind::Property && any(table[MemberKind::Constant]));
}

// Unlike a name change this leaves the list item alone, whose text holds no description, and a
// proposed name stays proposed.
bool MemberPage::OnMemberDescriptionChange(DialogWindow& window) {
  if (updating_ || ShownInPart(IDC_MEMBER_DESCRIPTION)) return false;
  MemberKind kind;
  int index, row;
  if (!SelectedMemberRow(window, document_.table, &kind, &index, &row)) return false;
  document_.table[kind].Row(row).description = gbk::Trim(window.Text(IDC_MEMBER_DESCRIPTION));
  NoteLost(kind, row, true, window.LostCharacters(IDC_MEMBER_DESCRIPTION));
  ShowTypingWarning(window, kind, row);
  return true;
}

// Writes to the component record, so no list selection is needed and no list text changes.
bool MemberPage::OnComponentNameChange(DialogWindow& window) {
  if (updating_ || ShownInPart(IDC_COMPONENT_NAME)) return false;
  document_.component.name = gbk::Trim(window.Text(IDC_COMPONENT_NAME));
  NoteLost(MemberKind::Constant, kComponentRow, false, window.LostCharacters(IDC_COMPONENT_NAME));
  ShowComponentWarning(window);
  return true;
}

bool MemberPage::OnComponentDescriptionChange(DialogWindow& window) {
  if (updating_ || ShownInPart(IDC_COMPONENT_DESCRIPTION)) return false;
  document_.component.description = gbk::Trim(window.Text(IDC_COMPONENT_DESCRIPTION));
  // The `true` files this apart from the component name's losses, so correcting one field does not
  // clear the warning for the other.
  NoteLost(MemberKind::Constant, kComponentRow, true,
           window.LostCharacters(IDC_COMPONENT_DESCRIPTION));
  ShowComponentWarning(window);
  return true;
}

}  // namespace ocx
