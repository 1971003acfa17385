/*
 * Fits long texts into edits and list rows by cutting them between GBK characters and marking the
 * cut. The limits count bytes of the text itself; the mark is added on top.
 */
#include "editing/list_text.h"

#include <cstdio>

#include "text/gbk.h"

namespace ocx {

// With limit 5 and three two-byte characters, end stops at 4, where a plain cut would split the
// third.
std::string ShownPart(const std::string& text, std::size_t limit) {
  std::size_t end = 0;
  while (end < text.size()) {
    std::size_t next = end + gbk::CharLength(text, end);
    if (next > limit) break;
    end = next;
  }
  return text.substr(0, end);
}

bool ShowEditText(DialogWindow& window, int id, const std::string& text, EditLines lines) {
  const bool multiLine = lines == EditLines::Multi;
  const bool inPart = text.size() > kShownTextLimit;
  // Set both ways, since the same edit may have shown a long text before.
  window.SetReadOnly(id, inPart);
  if (!inPart) {
    window.SetText(id, text);
    return false;
  }
  std::string shown = ShownPart(text, kShownTextLimit);
  char note[160];
  std::snprintf(note, sizeof note, "……（%s过长，此处只显示前 %d 字节，完整内容保存在包装文件中）",
                multiLine ? "说明" : "名称", static_cast<int>(shown.size()));
  window.SetText(id, shown + (multiLine ? "\r\n" : "") + note);
  return true;
}

std::string BoundedItemText(const std::string& text) {
  if (text.size() <= kShownItemLimit) return text;
  return ShownPart(text, kShownItemLimit) + "……";
}

void ReplaceItemText(DialogWindow& window, int listId, int index, const std::string& text,
                     ListKind kind) {
  const bool withCheck = kind == ListKind::CheckList;
  if (index < 0 || index >= window.ListCount(listId)) return;
  // Data, check and selection belong to the row and are read before the delete loses them, then
  // put back on the new one.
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
