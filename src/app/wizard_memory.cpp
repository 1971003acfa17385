// The translation memory dialog of step 1: the user's changes reach the
// memory, and its file, only when the dialog ends confirmed.
#include "app/memory_dialog.h"
#include "app/wizard_dialog.h"

namespace ocx {

void WizardDialog::EditMemory() {
  MemoryDialog dialog(MemoryDialogPorts{platform_.files, platform_.system, platform_.ui},
                      memory_.Entries(), memory_.Path(), folders_.StartFolder(FileKind::Package));
  if (dialog.DoModal(platform_.ui) != kIdOk || !dialog.Draft().Modified()) return;
  dialog.Draft().ApplyTo(memory_);
  // Written at once, with the usual backup: what the user mended must not
  // wait for the window to close, nor be lost if it never does.
  if (!memory_.Save())
    ShowWarning("写出翻译记忆文件失败!（" + memory_.Path() +
                "）\r\n所作的修改在关闭向导时再写一次。");
  for (const std::string& notice : memory_.TakeNotices()) ShowNotice(notice);
}

}  // namespace ocx
