// The modal dialog in which the user browses and mends the translation
// memory: its entries in a list with a search box, the selected entry's
// name and description to edit, delete, and a spreadsheet file to import
// and export. It works on a draft; the caller applies it when the dialog
// ends confirmed, and nothing is written before.
#pragma once

#include <string>
#include <vector>

#include "naming/memory_draft.h"
#include "platform/dialog.h"
#include "platform/file_port.h"
#include "platform/system_port.h"

namespace ocx {

struct MemoryDialogPorts {
  FileSystemPort& files;
  SystemPort& system;
  UiServices& ui;
};

class MemoryDialog : public Dialog {
 public:
  // `path` is the memory file's, which the dialog names; `startFolder` is
  // where its file dialogs start (empty: their own choice).
  MemoryDialog(MemoryDialogPorts ports, const MemoryEntries& entries, std::string path,
               std::string startFolder = std::string());

  const MemoryDraft& Draft() const { return draft_; }
  // The list item of draft entry `index`: its key and, when it has one, its name.
  std::string EntryText(int index) const;

 protected:
  bool OnInitDialog() override;
  // Enter must never close the dialog: it is pressed in the search box.
  void OnOK() override {}
  // Changes made are given up only when the user says so.
  void OnCancel() override;

 private:
  void FillList(int keep);
  void ShowSelected();
  int Selected() const;  // draft index of the list's selection, or -1
  void OnNameOrDescriptionChange();
  void Delete();
  void Import();
  void Export();
  void ShowCounts();
  void Tell(const std::string& text, MessageIcon icon);

  MemoryDialogPorts ports_;
  MemoryDraft draft_;
  std::string path_;
  std::string startFolder_;
  std::vector<int> shown_;    // draft index of each list item
  bool updateGuard_ = false;  // set while we write into our own controls
  // The edits show only part of a long text: their changes are ignored.
  bool nameInPart_ = false;
  bool descriptionInPart_ = false;
};

}  // namespace ocx
