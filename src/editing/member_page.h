// The member page of the wizard (steps two and three): the component's name
// and description, the member list of the chosen kind with its check boxes,
// and the selected member's name and description. It edits the document it
// is given; each handler that can change it says whether it did.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "editing/list_text.h"
#include "editing/name_checks.h"
#include "editing/name_checks_dialog.h"
#include "editing/naming_progress.h"
#include "editing/update_guard.h"
#include "platform/ui_port.h"
#include "typemodel/translation_table.h"

namespace ocx {

class MemberPage {
 public:
  explicit MemberPage(Document& document) : document_(document) {}
  MemberPage(const MemberPage&) = delete;
  MemberPage& operator=(const MemberPage&) = delete;

  // After a load: the component's texts, the first kind and its list.
  void Fill(DialogWindow& window);
  // The list of the chosen kind, its first item selected.
  void FillList(DialogWindow& window);
  void OnSelectionChange(DialogWindow& window);

  bool OnMemberNameChange(DialogWindow& window);
  bool OnMemberDescriptionChange(DialogWindow& window);
  bool OnComponentNameChange(DialogWindow& window);
  bool OnComponentDescriptionChange(DialogWindow& window);
  // Brings the rows in line with the check boxes after a press or a key.
  bool SyncChecks(DialogWindow& window);
  // The select-all and select-none buttons: every row of the chosen kind.
  bool SetAllStates(DialogWindow& window, ItemState state);
  // Confirms every proposed name of the chosen kind: its members and their
  // parameters, and with the properties the constants they use.
  bool AcceptShownSuggestions(DialogWindow& window);
  // The information button: the parameters or constants of the selected
  // member in their own dialog, run through `ui`.
  bool EditItemInfo(DialogWindow& window, UiServices& ui);

  // The naming figures of step two and step three, after every change.
  void ShowProgress(DialogWindow& window);
  // The next member, parameter or constant without a Chinese name or with
  // a proposed one: the member selected with the caret in its name edit, or
  // the information dialog opened at the item. A proposed name of the
  // selected member is confirmed first when the key comes from its edits
  // or the search stopped there. Going on past the dialog's last item goes on
  // to the next member. Asked again where it last stopped, with nothing
  // named there since (the dialog cancelled, the name left empty), it goes
  // on past that member. When nothing is left the step-three figure says so.
  bool GoToNextUnnamed(DialogWindow& window, UiServices& ui);
  // A character typed in the member list: selects the first member whose
  // own name begins with what was typed in one go.
  void OnListTyped(DialogWindow& window, const UiInput& input);

  // What the names about to be saved would trip on, in table order.
  std::vector<NameCheck> Checks() const { return CheckNames(document_, lost_); }
  // The list of checks in its dialog; going to an entry shows its item (its
  // member selected, or the information dialog opened at it); an entry of
  // the component is left to the wizard, which shows step two.
  struct Review {
    bool changed = false;  // the table changed
    // The user chose to save, or, before a save, the list was empty and no
    // dialog was shown.
    bool save = false;
    int componentEdit = 0;  // the step-two edit to go to, 0 for none
  };
  Review ReviewNames(DialogWindow& window, UiServices& ui, ChecksMoment moment);
  // True when the table changed; an entry of the component sets `componentEdit`.
  bool GoToCheck(DialogWindow& window, UiServices& ui, const NameCheck& check, int* componentEdit);
  // The names and descriptions typed with characters GBK lacks.
  const std::vector<LostText>& LostTexts() const { return lost_; }

  // The list text of row `row`; returns -1 when the row is no list item
  // (no member row), else the number of its parameter rows.
  int MemberItemText(MemberKind kind, int row, std::string* text) const;

 private:
  void ShowMember(DialogWindow& window, int listIndex);
  // The list text of item `index` (row `row` of `kind`) written anew.
  void RefreshItemText(DialogWindow& window, MemberKind kind, int index, int row);
  // The name edit's label says whether the name shown is a proposal.
  void ShowNameLabel(DialogWindow& window, bool suggested);
  // Shows member row `row` of `kind`, choosing its kind first when needed.
  void SelectMember(DialogWindow& window, MemberKind kind, int row);
  // The information dialog of member row `row`, opened at `startAt` (-1:
  // from the information button); true when it changed the table.
  bool RunItemInfo(UiServices& ui, MemberKind kind, int row, int startAt, bool* wentPastLast);
  // Keeps what the window said was lost of a row's name or description.
  void NoteLost(MemberKind kind, int row, bool description, std::vector<std::uint32_t> lost);
  const std::vector<std::uint32_t>& LostOf(MemberKind kind, int row, bool description) const;
  // The warning beside the member's edits, for row `row` (-1: none).
  void ShowTypingWarning(DialogWindow& window, MemberKind kind, int row);
  // The same under the component's edits on step two.
  void ShowComponentWarning(DialogWindow& window);
  // The number of checks on the step-three button.
  void ShowCheckCount(DialogWindow& window);
  // Shows `text` in edit `id`, in part and read-only when it is too long.
  void ShowText(DialogWindow& window, int id, const std::string& text);
  // True when edit `id` shows only part of its text, so it changes nothing.
  bool ShownInPart(int id) const { return shownInPart_.count(id) != 0; }

  Document& document_;
  bool updating_ = false;       // set while we write into our own controls
  std::set<int> shownInPart_;   // the edits that show only part of their text
  std::string typed_;           // what was typed into the list in one go
  unsigned typedAt_ = 0;        // when its last character came
  NextUnnamed lastStop_;        // where the next-unnamed search last stopped
  std::vector<LostText> lost_;  // of this document's rows, as typed
};

// What the lists put before a Chinese name, and the name edit's label: a
// proposed name is told apart in words, not by colour.
extern const char kNamePart[];           // "  中文名: "
extern const char kSuggestedNamePart[];  // "  建议名: "
extern const char kMemberNameLabel[];
extern const char kSuggestedNameLabel[];

// Whether the kind shown (with its constants, for properties) holds a
// proposed name.
bool ShownKindHasSuggestions(const TranslationTable& table, MemberKind kind);

// The member kind chosen in the kind selector (its entry index plus one);
// false when nothing is chosen.
bool SelectedMemberKind(const DialogWindow& window, MemberKind* kind);

// The table row that member list item `index` stands for (its item data);
// false when the data is no row of `rows`.
bool RowOfListItem(const DialogWindow& window, int index, const TranslationKind& rows, int* row);

// The chosen kind, the selected member list item and its table row; false
// when a kind or an item is missing.
bool SelectedMemberRow(const DialogWindow& window, const TranslationTable& table, MemberKind* kind,
                       int* index, int* row);

}  // namespace ocx
