// Small readings of the member page's controls shared by its handlers.
#pragma once

#include "platform/ui_port.h"
#include "typemodel/translation_table.h"

namespace ocx {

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
