/*
 * Edits a draft of the memory's entries through a list, a search box and two edits. An entry is
 * identified by its draft index, not by its row: FillList rebuilds shown_ and the rows in the same
 * order, and Selected turns the list's selection back into such an index. The handlers bound in
 * the constructor change draft_ and then refresh the rows, edits or counts that depend on it. The
 * methods that write into controls share updateGuard_, so the change events raised by those writes
 * are not taken for the user's typing.
 */
#include "app/memory_dialog.h"

#include <algorithm>
#include <utility>

#include "editing/list_text.h"
#include "editing/update_guard.h"
#include "naming/memory_csv.h"
#include "path/path_parts.h"
#include "resources/resource_ids.h"
#include "text/gbk.h"

namespace ocx {

namespace {

const char kCsvFilter[] = "CSV 文件 (*.csv)|*.csv|所有文件 (*.*)|*.*||";

}  // namespace

MemoryDialog::MemoryDialog(MemoryDialogPorts ports, const MemoryEntries& entries, std::string path,
                           std::string startFolder)
    : Dialog(IDD_MEMORY),
      ports_(ports),
      draft_(entries),
      path_(std::move(path)),
      startFolder_(std::move(startFolder)) {
  // Selected() is evaluated while shown_ still describes the old rows; the draft index it gives
  // survives the rows shifting.
  On(IDC_MEMORY_SEARCH, UiEvent::TextChange, [this] { FillList(Selected()); });
  On(IDC_MEMORY_LIST, UiEvent::SelChange, [this] { ShowSelected(); });
  On(IDC_MEMORY_NAME, UiEvent::TextChange, [this] { OnNameOrDescriptionChange(); });
  On(IDC_MEMORY_DESCRIPTION, UiEvent::TextChange, [this] { OnNameOrDescriptionChange(); });
  On(IDC_MEMORY_DELETE, UiEvent::Clicked, [this] { Delete(); });
  On(IDC_MEMORY_IMPORT, UiEvent::Clicked, [this] { Import(); });
  On(IDC_MEMORY_EXPORT, UiEvent::Clicked, [this] { Export(); });
  // Names the base class on purpose: this class's own OnOK does nothing, so an unqualified call
  // would leave the button without effect.
  On(IDC_MEMORY_OK, UiEvent::Clicked, [this] { Dialog::OnOK(); });
}

std::string MemoryDialog::EntryText(int index) const {
  const DraftEntry& entry = draft_.Entry(index);
  std::string text = entry.key;
  if (!entry.name.empty()) text += " = " + entry.name;
  return BoundedItemText(text);
}

bool MemoryDialog::OnInitDialog() {
  Dialog::OnInitDialog();
  DialogWindow& window = Window();
  window.SetCaption("翻译记忆");
  window.SetText(IDC_MEMORY_PATH, "翻译记忆文件：" + path_);
  // -1 means no entry to keep, so the first row is selected; the edits and the counts are filled
  // by the same call.
  FillList(-1);
  window.SetFocus(IDC_MEMORY_SEARCH);
  return true;
}

// With shown_ {2, 5, 9} and row 1 selected this gives 5. No selection, or a row beyond shown_,
// gives -1.
int MemoryDialog::Selected() const {
  const int i = Window().ListSelection(IDC_MEMORY_LIST);
  return i >= 0 && i < static_cast<int>(shown_.size()) ? shown_[static_cast<std::size_t>(i)] : -1;
}

void MemoryDialog::FillList(int keep) {
  if (updateGuard_) return;
  DialogWindow& window = Window();
  {
    // The guard ends with this block, before ShowSelected, which returns at once while the flag is
    // set and would leave the previous entry's texts in the edits.
    UpdateGuard guard(updateGuard_);
    shown_ = draft_.Search(window.Text(IDC_MEMORY_SEARCH));
    window.ListClear(IDC_MEMORY_LIST);
    for (int index : shown_) window.ListInsert(IDC_MEMORY_LIST, -1, EntryText(index));
    // The entry that was selected stays so where it is still shown; else
    // the first one after it, as after a deletion.
    int select = shown_.empty() ? -1 : 0;
    // Counts on shown_ ascending. Keeping 5 in {2, 5, 9} selects row 1; once 5 is deleted, {2, 9}
    // selects row 1 again, now entry 9.
    for (std::size_t i = 0; i < shown_.size(); ++i) {
      if (keep >= 0 && shown_[i] >= keep) {
        select = static_cast<int>(i);
        break;
      }
    }
    // The loop finds nothing when all shown indices lie below keep, so the last row is taken:
    // keeping 9 in {2, 5} selects row 1, not row 0.
    if (keep >= 0 && !shown_.empty() && shown_.back() < keep)
      select = static_cast<int>(shown_.size()) - 1;
    if (select >= 0) window.ListSelect(IDC_MEMORY_LIST, select);
  }
  ShowSelected();
  ShowCounts();
}

void MemoryDialog::ShowCounts() {
  std::string text = "共 " + std::to_string(draft_.LiveCount()) + " 条";
  if (!gbk::Trim(Window().Text(IDC_MEMORY_SEARCH)).empty())
    text += "，找到 " + std::to_string(shown_.size()) + " 条";
  if (draft_.Modified()) text += "；已修改，按“确定”后写入翻译记忆文件";
  Window().SetText(IDC_MEMORY_COUNT, text);
}

void MemoryDialog::ShowSelected() {
  if (updateGuard_) return;
  DialogWindow& window = Window();
  const int i = Selected();
  // Without the guard, setting the name would run the change handler while the description edit
  // still holds the previous entry's text, and store that text in this entry.
  UpdateGuard guard(updateGuard_);
  const bool any = i >= 0;
  for (int id : {IDC_MEMORY_NAME, IDC_MEMORY_DESCRIPTION, IDC_MEMORY_DELETE})
    window.EnableControl(id, any);
  if (!any) {
    window.SetText(IDC_MEMORY_NAME, "");
    window.SetText(IDC_MEMORY_DESCRIPTION, "");
    // With no entry selected, the blank edits must not count as anyone's full texts.
    nameInPart_ = descriptionInPart_ = true;
    return;
  }
  const DraftEntry& entry = draft_.Entry(i);
  // Long texts are shown in part, read-only, and kept whole in the draft.
  nameInPart_ = ShowEditText(window, IDC_MEMORY_NAME, entry.name, EditLines::Single);
  descriptionInPart_ =
      ShowEditText(window, IDC_MEMORY_DESCRIPTION, entry.description, EditLines::Multi);
}

void MemoryDialog::OnNameOrDescriptionChange() {
  if (updateGuard_) return;
  DialogWindow& window = Window();
  const int i = Selected();
  if (i < 0) return;
  UpdateGuard guard(updateGuard_);
  // A text shown only in part stays as the draft holds it.
  const DraftEntry& entry = draft_.Entry(i);
  // Both are copies, not references into draft_, because Set writes the very entry they may come
  // from.
  const std::string name = nameInPart_ ? entry.name : window.Text(IDC_MEMORY_NAME);
  const std::string description =
      descriptionInPart_ ? entry.description : window.Text(IDC_MEMORY_DESCRIPTION);
  if (!draft_.Set(i, name, description)) return;
  // Only this row is rewritten. The search is not run again, so an entry whose new name no longer
  // matches stays in place while the user types.
  ReplaceItemText(window, IDC_MEMORY_LIST, window.ListSelection(IDC_MEMORY_LIST), EntryText(i),
                  ListKind::Plain);
  ShowCounts();
}

void MemoryDialog::Delete() {
  const int i = Selected();
  if (i < 0) return;
  draft_.Remove(i);
  // The removed index is passed so that FillList moves to the next higher entry, or to the last
  // row if there is none.
  FillList(i);
  // The delete button is disabled when no entry remains selected, so the focus moves to the list.
  Window().SetFocus(IDC_MEMORY_LIST);
}

void MemoryDialog::Import() {
  FileDialogRequest request;
  request.title = "导入翻译记忆";
  request.filter = kCsvFilter;
  request.defaultExtension = "csv";
  request.initialFolder = startFolder_;
  request.flags = kFileMustExist | kFileHideReadOnly;
  std::string path;
  if (!ports_.ui.ChooseFile(request, &path)) return;
  MemoryCsv read = ImportMemoryCsv(ports_.files, ports_.system, path);
  // The file is read completely before the merge; a failed read leaves draft and list as they
  // were.
  if (!read.ok) {
    Tell(read.error, MessageIcon::Exclamation);
    return;
  }
  const MergeCount count = draft_.Merge(read.records);
  FillList(Selected());
  Tell("已从 " + path + " 导入：" + MergeSummary(count) + "。\r\n按“确定”后写入翻译记忆文件。",
       MessageIcon::Information);
}

void MemoryDialog::Export() {
  FileDialogRequest request;
  request.save = true;
  request.title = "导出翻译记忆";
  request.filter = kCsvFilter;
  request.defaultExtension = "csv";
  request.initialName = "翻译记忆.csv";
  request.initialFolder = startFolder_;
  request.flags = kFileOverwritePrompt | kFileHideReadOnly | kFilePathMustExist;
  std::string path;
  if (!ports_.ui.ChooseFile(request, &path)) return;
  // Writes the draft, so changes not yet confirmed are exported too.
  Outcome written =
      ExportMemoryCsv(ports_.files, ports_.system, path, draft_, CsvEncoding::Utf8WithBom);
  if (!written.ok()) {
    Tell(written.message, MessageIcon::Exclamation);
    return;
  }
  Tell(written.message, MessageIcon::Information);
}

void MemoryDialog::OnCancel() {
  if (draft_.Modified()) {
    // Button 2, "No", is the default, and anything but Yes keeps the dialog open with its draft.
    if (ports_.ui.ShowMessage(
            YesNoQuestion("对翻译记忆的修改还没有写入，请问是否放弃这些修改？", 2)) != Answer::Yes)
      return;
  }
  Dialog::OnCancel();
}

void MemoryDialog::Tell(const std::string& text, MessageIcon icon) {
  MessageRequest request;
  request.text = text;
  request.title = TitleOf(ports_.system.ExecutablePath());
  request.icon = icon;
  ports_.ui.ShowMessage(request);
}

}  // namespace ocx
