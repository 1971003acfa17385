/*
 * Keeps a list of remembered names and descriptions, unique by key, and carries it between the
 * memory file and the running program. Open fills the list, Remember changes it, Suggest looks
 * things up in it and Save writes it out whole. When Open finds a file it cannot read, what is
 * remembered afterwards is also logged separately, so that Save can merge it into the file's own
 * entries.
 */
#include "package/translation_memory.h"

#include "package/text_helpers.h"

namespace ocx {

bool MemoryEntries::AddIfNew(const std::string& key, const std::string& name,
                             const std::string& description) {
  if (Find(key) >= 0) return false;
  entries_.push_back({key, name, description});
  // The view must point at the stored key, not at the parameter, which may be gone after the call.
  // Appending to a deque leaves its elements where they are, so earlier views stay valid. The
  // third entry gets index 2.
  index_.emplace(std::string_view(entries_.back().key), Count() - 1);
  return true;
}

void MemoryEntries::Merge(const std::string& key, const std::string& name,
                          const std::string& description) {
  if (name.empty() && description.empty()) return;
  int found = Find(key);
  if (found >= 0) {
    MemoryEntry& entry = entries_[static_cast<std::size_t>(found)];
    // Both fields are replaced together, so an empty name given with a description clears the old
    // name. Key and position stay, which keeps the index right.
    entry.name = name;
    entry.description = description;
    return;
  }
  AddIfNew(key, name, description);
}

void ParseMemoryText(std::string text, MemoryEntries& entries) {
  TerminateText(text);
  std::size_t p = 0;
  while (!IsTextEnd(text, p)) {
    // A block's resume position is usually just behind its last byte, in mid-line; the rest of
    // that line is skipped here before the next "##" is looked for.
    bool lineStart = p == 0 || text[p - 1] == '\n';
    if (!lineStart || !StartsAt(text, p, "##")) {
      p = NextLineStart(text, p);
      continue;
    }
    Assignment line = SplitAssignment(text, p + 2);
    BlockText block = ReadBlockText(text, line.end);
    entries.AddIfNew(line.name, line.value, block.text);
    p = block.resume;
  }
}

std::string WriteMemoryText(const MemoryEntries& entries) {
  // The 11 is the fixed bytes of an entry: "##" 2, " = " 3, CR LF 2 and the closing two CR LF 4.
  std::size_t size = 0;
  for (const MemoryEntry& entry : entries)
    size += entry.key.size() + entry.name.size() + entry.description.size() + 11;
  std::string out;
  out.reserve(size);
  for (const MemoryEntry& entry : entries) {
    out += "##";
    out += entry.key;
    out += " = ";
    out += entry.name;
    out += "\r\n";
    out += entry.description;
    out += "\r\n\r\n";
  }
  return out;
}

void TranslationMemory::Open(const std::string& path) {
  path_ = path;
  entries_.Clear();
  fileUnreadable_ = false;
  rememberedThisRun_.clear();
  if (!FileExists(files_, path_)) return;
  std::string text;
  if (!files_.ReadAll(path_, &text)) {
    fileUnreadable_ = true;
    return;
  }
  ParseMemoryText(std::move(text), entries_);
}

bool TranslationMemory::Save() {
  if (path_.empty()) return false;
  if (fileUnreadable_ && FileExists(files_, path_)) {
    // Our entries lack whatever the file held: writing them alone would wipe
    // it. Merge this run's entries into the file's instead, or leave it be.
    std::string text;
    if (!files_.ReadAll(path_, &text)) return false;
    MemoryEntries merged;
    ParseMemoryText(std::move(text), merged);
    // Replayed in the order remembered, so the later of two entries for one key wins, and both win
    // over the file's.
    for (const MemoryEntry& entry : rememberedThisRun_)
      merged.Merge(entry.key, entry.name, entry.description);
    return files_.ReplaceWith(path_, WriteMemoryText(merged));
  }
  return files_.ReplaceWith(path_, WriteMemoryText(entries_));
}

void TranslationMemory::Remember(const std::string& key, const std::string& name,
                                 const std::string& description) {
  if (name.empty() && description.empty()) return;
  entries_.Merge(key, name, description);
  // Kept only while the file's own entries are missing from the list.
  if (fileUnreadable_) rememberedThisRun_.push_back({key, name, description});
}

bool TranslationMemory::Suggest(const std::string& shortKey, std::string* name,
                                std::string* description) const {
  // Keys are unique, so the one entry found is also the last equal one,
  // which would override any earlier.
  int found = entries_.Find(shortKey);
  // For an unknown key neither output is touched.
  if (found < 0) return false;
  const MemoryEntry& entry = entries_.Entry(found);
  *name = entry.name;
  *description = entry.description;
  return true;
}

}  // namespace ocx
