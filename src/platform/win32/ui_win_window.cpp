// Win32DialogWindow: the controls of a running dialog through their
// messages. Texts cross as GBK and are converted with code page 936.
#include "platform/win32/ui_win.h"

#include <commctrl.h>

#include <vector>

#include "platform/win32/dpi_win.h"
#include "platform/win32/text_win.h"

namespace ocx {

namespace {

// Reads UTF-16 text and hands it to Narrow for conversion. A missing control and an empty one both
// give an empty string.
std::string WindowText(HWND hwnd) {
  if (hwnd == nullptr) return std::string();
  int length = GetWindowTextLengthW(hwnd);
  if (length <= 0) return std::string();
  std::vector<wchar_t> buffer(static_cast<std::size_t>(length) + 1, L'\0');
  // The reported length may exceed the real one, so the count actually copied decides how much is
  // converted. The extra element in the buffer holds the terminator.
  int got = GetWindowTextW(hwnd, buffer.data(), length + 1);
  return Narrow(buffer.data(), got);
}

// Serves list boxes and combo boxes alike, since their length and text messages work the same way.
// The text message is given no buffer size, so the buffer must be sized from the length message
// first. Both report an error as -1, so a bad index ends as an empty string.
std::string ItemString(HWND control, UINT lengthMessage, UINT textMessage, int index) {
  LRESULT length = SendMessageW(control, lengthMessage, static_cast<WPARAM>(index), 0);
  if (length <= 0) return std::string();
  std::vector<wchar_t> buffer(static_cast<std::size_t>(length) + 1, L'\0');
  LRESULT got = SendMessageW(control, textMessage, static_cast<WPARAM>(index),
                             reinterpret_cast<LPARAM>(buffer.data()));
  if (got <= 0) return std::string();
  return Narrow(buffer.data(), static_cast<int>(got));
}

HTREEITEM AsTreeItem(TreeItem item) {
  return reinterpret_cast<HTREEITEM>(item);
}

}  // namespace

void Win32DialogWindow::SetCaption(const std::string& text) {
  SetWindowTextW(hwnd_, Widen(text).c_str());
}

std::string Win32DialogWindow::Caption() const {
  return WindowText(hwnd_);
}

void Win32DialogWindow::Show(bool show) {
  ShowWindow(hwnd_, show ? SW_SHOW : SW_HIDE);
}

// RDW_UPDATENOW paints the dialog and its controls before the call returns, so the screen is
// current even if the program stays busy and dispatches no messages.
void Win32DialogWindow::UpdateNow() {
  RedrawWindow(hwnd_, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// Only marks the dialog as finished: the window is destroyed once its procedure has returned, and
// `result` then comes back from DialogBoxParamW in RunModal. The `::` keeps the call from
// recursing into this method.
void Win32DialogWindow::EndDialog(int result) {
  ::EndDialog(hwnd_, result);
}

void Win32DialogWindow::ShowControl(int id, bool show) {
  ShowWindow(Item(id), show ? SW_SHOW : SW_HIDE);
}

bool Win32DialogWindow::IsControlVisible(int id) const {
  // The control's own flag: the answer does not depend on whether the
  // dialog itself is on screen yet.
  return (GetWindowLongW(Item(id), GWL_STYLE) & WS_VISIBLE) != 0;
}

void Win32DialogWindow::EnableControl(int id, bool enable) {
  EnableWindow(Item(id), enable);
}

bool Win32DialogWindow::IsControlEnabled(int id) const {
  return IsWindowEnabled(Item(id)) != 0;
}

void Win32DialogWindow::SetReadOnly(int id, bool readOnly) {
  SendMessageW(Item(id), EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}

// On a single-line edit this raises EN_CHANGE, so the dialog gets its TextChange event before
// SetText returns.
void Win32DialogWindow::SetText(int id, const std::string& text) {
  SetWindowTextW(Item(id), Widen(text).c_str());
}

std::string Win32DialogWindow::Text(int id) const {
  return WindowText(Item(id));
}

// Works on the control's UTF-16 text and not on Text(), which has already been through Narrow and
// can no longer show what was lost.
std::vector<std::uint32_t> Win32DialogWindow::LostCharacters(int id) const {
  HWND control = Item(id);
  if (control == nullptr) return {};
  int length = GetWindowTextLengthW(control);
  if (length <= 0) return {};
  std::vector<wchar_t> buffer(static_cast<std::size_t>(length) + 1, L'\0');
  int got = GetWindowTextW(control, buffer.data(), length + 1);
  return CharactersNarrowLoses(buffer.data(), got);
}

void Win32DialogWindow::SetFocus(int id) {
  HWND control = Item(id);
  // Passing null to ::SetFocus would take the keyboard focus away from every window, so an unknown
  // id leaves it alone.
  if (control != nullptr) ::SetFocus(control);
}

void Win32DialogWindow::SelectAllText(int id) {
  SendMessageW(Item(id), EM_SETSEL, 0, -1);
}

int Win32DialogWindow::FocusedControl() const {
  HWND focus = GetFocus();
  // IsChild also guarantees that the climb below ends: some ancestor of the focused window is a
  // direct child of the dialog. Focus on the dialog itself counts as no control and gives 0.
  if (focus == nullptr || !IsChild(hwnd_, focus)) return 0;
  // A combo box's inner edit counts as the combo box.
  while (GetParent(focus) != hwnd_) focus = GetParent(focus);
  return GetDlgCtrlID(focus);
}

// --- list boxes ---

void Win32DialogWindow::ListClear(int id) {
  SendMessageW(Item(id), LB_RESETCONTENT, 0, 0);
  // The states go with the items, or the next items inserted at the same indexes would start out
  // checked.
  Checks(id).clear();
}

int Win32DialogWindow::ListInsert(int id, int index, const std::string& text) {
  std::wstring wide = Widen(text);
  // LB_INSERTSTRING does not sort, and an index of -1 appends. The position it returns is
  // therefore the one the check state must be filed under.
  LRESULT at = SendMessageW(Item(id), LB_INSERTSTRING, static_cast<WPARAM>(index),
                            reinterpret_cast<LPARAM>(wide.c_str()));
  if (at < 0) return -1;
  std::vector<char>& checks = Checks(id);
  std::size_t position = static_cast<std::size_t>(at);
  // The states may be fewer than the items, a missing one meaning unchecked. With states {1} and
  // an insertion at 3, they are padded to {1,0,0} and become {1,0,0,0}; inserting at 1 into {1,1}
  // gives {1,0,1}, so later checks move along with their items.
  if (checks.size() < position) checks.resize(position, 0);
  checks.insert(checks.begin() + static_cast<std::ptrdiff_t>(position), 0);
  return static_cast<int>(at);
}

void Win32DialogWindow::ListDelete(int id, int index) {
  // The reply is the number of items left, so 0 is a success and only a negative value a failure.
  // After a failure the states stay as they are, still in step with the list.
  if (SendMessageW(Item(id), LB_DELETESTRING, static_cast<WPARAM>(index), 0) < 0) return;
  std::vector<char>& checks = Checks(id);
  if (index >= 0 && static_cast<std::size_t>(index) < checks.size()) {
    checks.erase(checks.begin() + index);
  }
}

int Win32DialogWindow::ListCount(int id) const {
  LRESULT count = SendMessageW(Item(id), LB_GETCOUNT, 0, 0);
  return count < 0 ? 0 : static_cast<int>(count);
}

std::string Win32DialogWindow::ListText(int id, int index) const {
  return ItemString(Item(id), LB_GETTEXTLEN, LB_GETTEXT, index);
}

int Win32DialogWindow::ListSelection(int id) const {
  LRESULT selected = SendMessageW(Item(id), LB_GETCURSEL, 0, 0);
  return selected < 0 ? -1 : static_cast<int>(selected);
}

// LB_SETCURSEL sends no LBN_SELCHANGE, so the dialog gets no SelChange event for a selection made
// here. An index of -1 clears the selection.
void Win32DialogWindow::ListSelect(int id, int index) {
  SendMessageW(Item(id), LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

std::intptr_t Win32DialogWindow::ListItemData(int id, int index) const {
  return static_cast<std::intptr_t>(
      SendMessageW(Item(id), LB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

void Win32DialogWindow::SetListItemData(int id, int index, std::intptr_t data) {
  SendMessageW(Item(id), LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data));
}

// Looks the list up with find, because checks_[id] would add an entry and cannot be used in a
// const method. An item without a stored state counts as unchecked.
bool Win32DialogWindow::ListChecked(int id, int index) const {
  auto list = checks_.find(id);
  if (list == checks_.end() || index < 0) return false;
  return static_cast<std::size_t>(index) < list->second.size() && list->second[index] != 0;
}

void Win32DialogWindow::SetListChecked(int id, int index, bool checked) {
  // The control's own count sets the limit, since the states may be fewer than the items.
  if (index < 0 || index >= ListCount(id)) return;
  std::vector<char>& checks = Checks(id);
  if (checks.size() <= static_cast<std::size_t>(index)) checks.resize(index + 1, 0);
  // An unchanged state returns early, which spares the list a needless repaint.
  if ((checks[index] != 0) == checked) return;
  checks[index] = checked ? 1 : 0;
  InvalidateListItem(id, index);
}

// ListProc calls this once per press on the box and once per double click anywhere on an item. A
// double click on the box thus toggles twice and ends where it began, while one on the text
// toggles once.
void Win32DialogWindow::ToggleChecked(int id, int index) {
  SetListChecked(id, index, !ListChecked(id, index));
}

// Marks one row for repainting; the list then sends WM_DRAWITEM, and DrawCheckListItem draws the
// new state.
void Win32DialogWindow::InvalidateListItem(int id, int index) const {
  RECT rect;
  HWND list = Item(id);
  if (SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index),
                   reinterpret_cast<LPARAM>(&rect)) != LB_ERR) {
    InvalidateRect(list, &rect, TRUE);
  }
}

// --- combo box ---

int Win32DialogWindow::ComboAdd(int id, const std::string& text) {
  std::wstring wide = Widen(text);
  // A combo box with the CBS_SORT style puts the text in its sorted place, so callers must use the
  // returned index and not assume the end.
  LRESULT at = SendMessageW(Item(id), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
  return at < 0 ? -1 : static_cast<int>(at);
}

int Win32DialogWindow::ComboCount(int id) const {
  LRESULT count = SendMessageW(Item(id), CB_GETCOUNT, 0, 0);
  return count < 0 ? 0 : static_cast<int>(count);
}

std::string Win32DialogWindow::ComboText(int id, int index) const {
  return ItemString(Item(id), CB_GETLBTEXTLEN, CB_GETLBTEXT, index);
}

int Win32DialogWindow::ComboSelection(int id) const {
  LRESULT selected = SendMessageW(Item(id), CB_GETCURSEL, 0, 0);
  return selected < 0 ? -1 : static_cast<int>(selected);
}

void Win32DialogWindow::ComboSelect(int id, int index) {
  SendMessageW(Item(id), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// --- tree view ---

void Win32DialogWindow::TreeClear(int id) {
  SendMessageW(Item(id), TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
}

// The tree does not take ownership of the image list, which has to outlive its use here.
void Win32DialogWindow::TreeSetImageList(int id, ImageListHandle images) {
  SendMessageW(Item(id), TVM_SETIMAGELIST, TVSIL_NORMAL, static_cast<LPARAM>(images));
}

void Win32DialogWindow::TreeSetItemHeight(int id, int pixels) {
  // The height is kept as asked for, so each change of DPI scales from the original and rounding
  // errors do not add up.
  treeHeights_[id] = pixels;
  ApplyTreeItemHeight(Item(id), pixels, WindowDpi(Item(id)));
}

void Win32DialogWindow::ApplyTreeItemHeight(HWND tree, int pixels, int dpi) {
  int height = ScaleToDpi(pixels, dpi);
  // Without this style the tree rounds an odd height down to an even one.
  if (height % 2 != 0)
    SetWindowLongW(tree, GWL_STYLE, GetWindowLongW(tree, GWL_STYLE) | TVS_NONEVENHEIGHT);
  // The style has to be in place before this message, as the rounding happens when the height is
  // set. For example, 18 pixels at 144 DPI become 27, which would otherwise turn into 26.
  SendMessageW(tree, TVM_SETITEMHEIGHT, static_cast<WPARAM>(height), 0);
}

namespace {

// Carries both DPI values through the single LPARAM of EnumChildWindows. It can live on the
// caller's stack because the enumeration finishes before that call returns.
struct DpiChange {
  int from, to;
};

// A fixed owner-drawn list asks for its item height by WM_MEASUREITEM only when it is created, so
// the height must be set anew here. Returning TRUE for the other controls keeps the enumeration
// going.
BOOL CALLBACK RescaleOwnerDrawnList(HWND child, LPARAM change) {
  wchar_t cls[32] = {};
  GetClassNameW(child, cls, 32);
  if (lstrcmpiW(cls, L"ListBox") != 0 ||
      (GetWindowLongW(child, GWL_STYLE) & LBS_OWNERDRAWFIXED) == 0)
    return TRUE;
  const auto* dpi = reinterpret_cast<const DpiChange*>(change);
  LRESULT height = SendMessageW(child, LB_GETITEMHEIGHT, 0, 0);
  // Scales the current height by the ratio of the two DPI values: 16 pixels going from 96 to 144
  // DPI become 24.
  if (height > 0)
    SendMessageW(child, LB_SETITEMHEIGHT, 0,
                 MAKELPARAM(MulDiv(static_cast<int>(height), dpi->to, dpi->from), 0));
  return TRUE;
}

}  // namespace

void Win32DialogWindow::DpiChanged(int dpi) {
  // The window moved to a screen of another DPI. Windows rescales the
  // dialog's font and layout; what was set in pixels follows here.
  if (dpi <= 0 || dpi == dpi_) return;
  for (const auto& tree : treeHeights_) ApplyTreeItemHeight(Item(tree.first), tree.second, dpi);
  // Lists are scaled from their present height, unlike the trees, so the old dpi_ is needed here
  // and may be replaced only afterwards.
  DpiChange change{dpi_, dpi};
  EnumChildWindows(hwnd_, RescaleOwnerDrawnList, reinterpret_cast<LPARAM>(&change));
  dpi_ = dpi;
  InvalidateRect(hwnd_, nullptr, TRUE);
}

TreeItem Win32DialogWindow::TreeInsertSorted(int id, const std::string& text, int image,
                                             std::intptr_t data) {
  std::wstring wide = Widen(text);
  TVINSERTSTRUCTW insert = {};
  insert.hParent = TVI_ROOT;
  // TVI_SORT places the item alphabetically among the other root items, so the order of the calls
  // does not matter.
  insert.hInsertAfter = TVI_SORT;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
  // pszText is not const, hence &wide[0], which is valid for an empty string too. `wide` must live
  // until the message has been handled.
  insert.item.pszText = &wide[0];
  insert.item.iImage = image;
  // Without its own index a selected item would switch to image 0.
  insert.item.iSelectedImage = image;
  insert.item.lParam = static_cast<LPARAM>(data);
  return static_cast<TreeItem>(
      SendMessageW(Item(id), TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

TreeItem Win32DialogWindow::TreeFirstRoot(int id) const {
  return static_cast<TreeItem>(SendMessageW(Item(id), TVM_GETNEXTITEM, TVGN_ROOT, 0));
}

// Steps to the next sibling and gives 0 after the last, so starting from TreeFirstRoot it visits
// the root items in order.
TreeItem Win32DialogWindow::TreeNext(int id, TreeItem item) const {
  return static_cast<TreeItem>(SendMessageW(Item(id), TVM_GETNEXTITEM, TVGN_NEXT,
                                            reinterpret_cast<LPARAM>(AsTreeItem(item))));
}

TreeItem Win32DialogWindow::TreeSelection(int id) const {
  return static_cast<TreeItem>(SendMessageW(Item(id), TVM_GETNEXTITEM, TVGN_CARET, 0));
}

// Unlike the list and combo selections, a change made here does notify: TVN_SELCHANGED reaches the
// dialog as TreeSelChanged before this returns.
void Win32DialogWindow::TreeSelect(int id, TreeItem item) {
  SendMessageW(Item(id), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(AsTreeItem(item)));
}

std::intptr_t Win32DialogWindow::TreeItemData(int id, TreeItem item) const {
  TVITEMW query = {};
  query.mask = TVIF_PARAM | TVIF_HANDLE;
  query.hItem = AsTreeItem(item);
  if (!SendMessageW(Item(id), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query))) return 0;
  return static_cast<std::intptr_t>(query.lParam);
}

std::string Win32DialogWindow::TreeItemText(int id, TreeItem item) const {
  std::vector<wchar_t> buffer(1024, L'\0');
  TVITEMW query = {};
  query.mask = TVIF_TEXT | TVIF_HANDLE;
  query.hItem = AsTreeItem(item);
  query.pszText = buffer.data();
  query.cchTextMax = static_cast<int>(buffer.size());
  if (!SendMessageW(Item(id), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query))) {
    return std::string();
  }
  // The tree may point pszText at its own text instead of filling the buffer, so the pointer is
  // read back from the query.
  return Narrow(query.pszText);
}

int Win32DialogWindow::TreeItemImage(int id, TreeItem item) const {
  TVITEMW query = {};
  query.mask = TVIF_IMAGE | TVIF_HANDLE;
  query.hItem = AsTreeItem(item);
  // Failure is -1 because 0 is a valid image index.
  if (!SendMessageW(Item(id), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query))) return -1;
  return query.iImage;
}

// --- drawing of check list items ---

namespace {

// The check box of a row `height` pixels high: 13 pixels at 96 DPI with a
// margin of 2 either side, scaled, and never higher than the row.
int CheckBoxSize(int height, int dpi) {
  int box = ScaleToDpi(13, dpi);
  // A row of 12 pixels at 96 DPI gets a box of 10 instead of 13, leaving a pixel free above and
  // below.
  return height - 2 < box ? height - 2 : box;
}

int CheckBoxMargin(int dpi) {
  return ScaleToDpi(2, dpi);
}

}  // namespace

// ListProc uses this width to tell a click on the box from one on the text, and DrawCheckListItem
// uses it to place both, so the two agree. A 16 pixel row at 96 DPI gives 13 + 2 * 2 = 17.
int Win32DialogWindow::CheckBoxWidth(HWND list) const {
  RECT rect;
  int height = 16;
  if (SendMessageW(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rect)) != LB_ERR) {
    height = rect.bottom - rect.top;
  } else {
    height = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
  }
  int dpi = WindowDpi(list);
  return CheckBoxSize(height, dpi) + 2 * CheckBoxMargin(dpi);
}

void Win32DialogWindow::DrawCheckListItem(const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  RECT row = item.rcItem;
  // An item id of -1 means the list is empty and there is only the focus to show.
  if (item.itemID == static_cast<UINT>(-1)) {
    if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &row);
    return;
  }
  int id = static_cast<int>(item.CtlID);
  int index = static_cast<int>(item.itemID);
  RECT text = row;
  if (dialog_.IsCheckList(id)) {
    int width = CheckBoxWidth(item.hwndItem);
    int margin = CheckBoxMargin(WindowDpi(item.hwndItem));
    // Undoes the sum in CheckBoxWidth to get the box size back.
    int size = width - 2 * margin;
    FillRect(dc, &row, GetSysColorBrush(COLOR_WINDOW));
    RECT box;
    box.left = row.left + margin;
    box.top = row.top + (row.bottom - row.top - size) / 2;
    box.right = box.left + size;
    box.bottom = box.top + size;
    UINT state = DFCS_BUTTONCHECK | (ListChecked(id, index) ? DFCS_CHECKED : 0);
    DrawFrameControl(dc, &box, DFC_BUTTON, state);
    // Only the part right of the box column takes the highlight colour; the box keeps the window
    // background.
    text.left += width;
  }
  bool selected = (item.itemState & ODS_SELECTED) != 0;
  FillRect(dc, &text, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  // The text is fetched from the list, as the item data belongs to the program. This needs a list
  // that stores its strings (LBS_HASSTRINGS).
  std::wstring wide = Widen(ListText(id, index));
  int oldMode = SetBkMode(dc, TRANSPARENT);
  COLORREF oldColour =
      SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  RECT inner = text;
  inner.left += ScaleToDpi(2, WindowDpi(item.hwndItem));
  // DT_NOPREFIX draws an '&' as itself instead of underlining the next character.
  DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &inner,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  SetTextColor(dc, oldColour);
  SetBkMode(dc, oldMode);
  // The focus rectangle is drawn by XOR, so it must come after the fill and the text, and drawing
  // it a second time would erase it.
  if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &text);
}

}  // namespace ocx
