#include "editing/list_text.h"

namespace ocx {

void ReplaceItemText(DialogWindow& window, int listId, int index, const std::string& text,
                     bool withCheck) {
  if (index < 0 || index >= window.ListCount(listId)) return;
  std::intptr_t data = window.ListItemData(listId, index);
  bool checked = withCheck && window.ListChecked(listId, index);
  int selection = window.ListSelection(listId);
  window.ListDelete(listId, index);
  int inserted = window.ListInsert(listId, index, text);
  window.SetListItemData(listId, inserted, data);
  if (withCheck) window.SetListChecked(listId, inserted, checked);
  window.ListSelect(listId, selection);
}

}  // namespace ocx
