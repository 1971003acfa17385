// Replacing one list item's text in place, shared by the member list and the
// list of the parameter and constant dialog.
#pragma once

#include <string>

#include "platform/ui_port.h"

namespace ocx {

// Deletes item `index` of list `listId` and inserts `text` at the same place
// with the old item data (and, with `withCheck`, the old check state), then
// selects the old selection again. Raises no selection change, so a rename
// never rebuilds the list.
void ReplaceItemText(DialogWindow& window, int listId, int index, const std::string& text,
                     bool withCheck);

}  // namespace ocx
