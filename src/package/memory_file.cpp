// The translation memory file "vextrin.log" beside the executable: read when
// the wizard starts, fed by every saved package, written back at exit.
// Failures are silent: the memory is a convenience, never in the user's way.
#include "app/wizard_dialog.h"
#include "package/text_helpers.h"

namespace ocx {

void WizardDialog::LoadMemory() {
  memory.Clear();
  memory.fileUnreadable = false;
  memory.rememberedThisRun.clear();
  if (!FileExists(platform.files, memoryPath)) return;
  std::string text;
  if (!platform.files.ReadAll(memoryPath, &text)) {
    memory.fileUnreadable = true;
    return;
  }
  ParseMemoryText(text, memory);
}

void WizardDialog::SaveMemory() {
  const TranslationMemory* lists = &memory;
  TranslationMemory merged;
  if (memory.fileUnreadable && FileExists(platform.files, memoryPath)) {
    // Our lists lack whatever the file held: writing them alone would wipe
    // it. Merge this run's entries into the file's instead, or leave it be.
    std::string text;
    if (!platform.files.ReadAll(memoryPath, &text)) return;
    ParseMemoryText(text, merged);
    for (const TranslationMemory::Entry& entry : memory.rememberedThisRun)
      merged.Merge(entry.key, entry.name, entry.description);
    lists = &merged;
  }
  platform.files.ReplaceWith(memoryPath, WriteMemoryText(*lists));
}

void WizardDialog::RememberTranslation(const std::string& key, const std::string& name,
                                       const std::string& description) {
  if (name.empty() && description.empty()) return;
  memory.Merge(key, name, description);
  // Kept only while the file's own entries are missing from the lists.
  if (memory.fileUnreadable) memory.rememberedThisRun.push_back({key, name, description});
}

}  // namespace ocx
