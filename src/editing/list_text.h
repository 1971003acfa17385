// Replacing one list item's text in place, and showing long texts in part,
// shared by the member page and the parameter and constant dialog.
#pragma once

#include <string>

#include "platform/ui_port.h"

namespace ocx {

// Deletes item `index` of list `listId` and inserts `text` at the same place
// with the old item data (and, in a check list, the old check state), then
// selects the old selection again. Raises no selection change, so a rename
// never rebuilds the list.
enum class ListKind { Plain, CheckList };
void ReplaceItemText(DialogWindow& window, int listId, int index, const std::string& text,
                     ListKind kind);

// Texts longer than this are shown only in part, read-only: an edit lays out
// its whole text on every change, and a description of some hundred
// kilobytes would keep the window from answering for long. The largest
// text after whose load the window still answers within 100 ms (measured
// by the long-text window benchmark). The document keeps the whole text.
constexpr std::size_t kShownTextLimit = 48 * 1024;

// List items are drawn whole on every paint: their texts are cut shorter.
constexpr std::size_t kShownItemLimit = 8 * 1024;

// The first characters of `text` that fit in `limit` bytes, never half a
// double-byte character.
std::string ShownPart(const std::string& text, std::size_t limit);

// Shows `text` in edit `id`: whole and writable, or when too long its start
// with a note (on a line of its own in a multi-line edit), read-only.
// Returns true when only a part is shown; the edit's changes must then be
// ignored.
enum class EditLines { Single, Multi };
bool ShowEditText(DialogWindow& window, int id, const std::string& text, EditLines lines);

// A list item's text, cut to kShownItemLimit.
std::string BoundedItemText(const std::string& text);

}  // namespace ocx
