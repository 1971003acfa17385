#include "naming/translation_memory.h"

#include <algorithm>
#include <memory>
#include <new>

#include "files/text_files.h"
#include "text/marker_lines.h"
#include "text/gbk.h"
#include "path/path_parts.h"

namespace ocx {

bool MemoryEntries::AddIfNew(std::string_view key, std::string_view name,
                             std::string_view description) {
  return entries_
      .FindOrAppend(
          key,
          [&] {
            return MemoryEntry{std::string(key), std::string(name), std::string(description)};
          })
      .second;
}

bool MemoryEntries::Merge(std::string_view key, std::string_view name,
                          std::string_view description) {
  if (name.empty() && description.empty()) return false;
  auto [found, added] = entries_.FindOrAppend(key, [&] {
    return MemoryEntry{std::string(key), std::string(name), std::string(description)};
  });
  if (added) return true;
  MemoryEntry& entry = *found;
  // Copies first, so that running out of room leaves the entry as it was;
  // saving the same package again teaches nothing new: no copies then.
  const bool renamed = entry.name != name;
  const bool redescribed = entry.description != description;
  if (!renamed && !redescribed) return false;
  std::string newName(name);
  std::string newDescription(description);
  entry.name.swap(newName);
  entry.description.swap(newDescription);
  return true;
}

void MemoryEntries::SwapTexts(int index, std::string& name, std::string& description) noexcept {
  entries_[index].name.swap(name);
  entries_[index].description.swap(description);
}

void ParseMemoryText(std::string text, MemoryEntries& entries) {
  TerminateText(text);
  std::size_t p = 0;
  while (!IsTextEnd(text, p)) {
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
    WriteBlockText(out, entry.description);
    out += "\r\n";
  }
  return out;
}

namespace {

const char kMemoryName[] = "vextrin.log";

bool HoldsText(const std::string& text) {
  for (char c : text)
    if (!gbk::IsSpace(static_cast<unsigned char>(c)) && c != '\0') return true;
  return false;
}

}  // namespace

MemoryLocation LocateMemory(FileSystemPort& files, SystemPort& system) {
  const std::string programFolder = FolderOf(system.ExecutablePath());
  MemoryLocation beside{programFolder + kMemoryName, std::string(), false};
  if (files.CanWriteIn(programFolder)) return beside;
  // Installed where a standard user cannot write: everything remembered
  // would be lost at exit, so it goes to the user's own folder.
  const std::string appData = system.AppDataDirectory();
  if (appData.empty()) return beside;
  const std::string folder = appData + "ocxwrap\\";
  MemoryLocation away{folder + kMemoryName, std::string(), false};
  if (FileExists(files, away.path)) return away;
  if (!files.MakeFolder(folder)) return beside;
  away.seedPath = beside.path;
  away.moved = true;
  return away;
}

std::string MemoryMovedNotice(const MemoryLocation& location) {
  return "程序所在的文件夹不能写入，记忆的翻译将保存在 " + location.path + " 中。";
}

MemoryReading ReadMemoryBytes(SystemPort& system, std::string bytes, MemoryEntries& entries) {
  MemoryReading reading;
  std::string text = TextAsGbk(system, std::move(bytes), &reading.loss);
  reading.holdsText = HoldsText(text);  // stops at the first character that is not space
  ParseMemoryText(std::move(text), entries);
  return reading;
}

TranslationMemory::FileRead TranslationMemory::ReadEntries(const std::string& path,
                                                           MemoryEntries& entries) {
  std::string bytes;
  if (!files_.ReadAll(path, &bytes)) return FileRead::Unreadable;
  const MemoryReading reading = ReadMemoryBytes(system_, std::move(bytes), entries);
  if (entries.Count() == 0 && reading.holdsText) return FileRead::NoEntry;  // set aside whole
  if (reading.loss.replaced > 0) KeepLossyFile(path, reading.loss);
  return FileRead::Read;
}

void TranslationMemory::KeepLossyFile(const std::string& path, const TextLoss& loss) {
  // The copy beside the program that only seeds this one is never written.
  const std::string kept = path == path_ ? KeepOriginal(files_, path, "non-gbk") : std::string();
  for (const std::string& said : keptLossy_)
    if (!kept.empty() && said == kept) return;
  keptLossy_.push_back(kept);
  notices_.push_back(ReplacedCharactersNotice("翻译记忆文件", path, loss, kept));
}

bool TranslationMemory::SetAside() {
  // "vextrin.log" becomes "vextrin.unreadable.log", or "...unreadable-2.log"
  // and so on where that is taken: the extension stays, so that an editor
  // still opens it.
  const std::size_t slash = gbk::FindLast(path_, '\\');
  const std::size_t dot = gbk::FindLast(path_, '.');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const std::string stem = hasExtension ? path_.substr(0, dot) : path_;
  const std::string extension = hasExtension ? path_.substr(dot) : std::string();
  for (int n = 1; n <= 100; ++n) {
    const std::string aside =
        stem + ".unreadable" + (n == 1 ? std::string() : "-" + std::to_string(n)) + extension;
    if (FileExists(files_, aside)) continue;
    if (!files_.Rename(path_, aside)) return false;
    notices_.push_back("翻译记忆文件 " + path_ + " 中读不出任何翻译，已改名为 " + aside +
                       " 保留；新记忆的翻译将保存在 " + path_ + " 中。");
    return true;
  }
  return false;
}

// Out of memory on a huge file leaves the memory as after an unreadable
// file (empty, the file never overwritten) and the program going.
void TranslationMemory::Open(const std::string& path, const std::string& seedPath) try {
  path_ = path;
  entries_.Clear();
  fileUnreadable_ = false;
  keptLossy_.clear();
  changes_.Clear();
  std::string source = path_;
  if (!FileExists(files_, source)) source = seedPath;
  if (source.empty() || !FileExists(files_, source)) return;
  const FileRead read = ReadEntries(source, entries_);
  if (read == FileRead::Read) return;
  entries_.Clear();
  if (source != path_) {
    // The copy beside the program only seeds this one; it stays as it is.
    notices_.push_back(read == FileRead::Unreadable
                           ? UnreadableFileNotice("翻译记忆文件", source) + "本次不提供其中的翻译。"
                           : "翻译记忆文件 " + source + " 中读不出任何翻译。");
    return;
  }
  if (read == FileRead::NoEntry && SetAside()) return;
  fileUnreadable_ = true;
  notices_.push_back(
      read == FileRead::Unreadable
          ? UnreadableFileNotice("翻译记忆文件", path_) +
                "本次不提供其中的翻译，退出时把新记忆的翻译并入其中。"
          : "翻译记忆文件 " + path_ +
                " 中读不出任何翻译，也无法改名保留；为了不覆盖它，本次记忆的翻译不会保存。");
} catch (const std::bad_alloc&) {
  entries_.Clear();
  fileUnreadable_ = true;
}

namespace {

// Writers hold the lock only to read, merge and write one file: a wait this
// long means the other one hangs.
constexpr int kLockWaitMilliseconds = 10000;

}  // namespace

bool TranslationMemory::MergedWithFile(MemoryEntries& merged) {
  if (FileExists(files_, path_)) {
    const FileRead read = ReadEntries(path_, merged);
    if (read == FileRead::Read) {
      changes_.ApplyIn(merged);
      return true;
    }
    merged.Clear();
    // Nothing could be read from it at start-up either: leave it as it is.
    if (fileUnreadable_) return false;
    if (read == FileRead::Unreadable) {
      notices_.push_back(UnreadableFileNotice("翻译记忆文件", path_) + "本次记忆的翻译没有保存。");
      return false;
    }
    if (!SetAside()) {
      // Another program wrote something this one cannot read: keep it.
      notices_.push_back("翻译记忆文件 " + path_ +
                         " 已被改成读不出翻译的内容，也无法改名保留；本次记忆的翻译没有保存。");
      return false;
    }
  }
  // No file (any more): this run's entries, which hold its changes already.
  changes_.ApplyTo(entries_, merged);
  return true;
}

bool TranslationMemory::Save() try {
  if (path_.empty()) return false;
  // Without a lock file (a folder that allows none) the file is written as
  // it always was: merged, but not in turn with others.
  std::unique_ptr<FileLock> lock;
  if (files_.Lock(path_ + ".lock", kLockWaitMilliseconds, &lock) == LockOutcome::Busy) {
    notices_.push_back("翻译记忆文件 " + path_ + " 正由另一个程序写入，等了 " +
                       std::to_string(kLockWaitMilliseconds / 1000) +
                       " 秒仍未轮到；本次记忆的翻译没有保存。");
    return false;
  }
  MemoryEntries merged;
  if (!MergedWithFile(merged)) return false;
  // The file as it was stays beside the new one where it can; the new one
  // replaces it in one step either way, so nothing is lost without it.
  const std::string backup = path_ + ".bak";
  if (FileExists(files_, path_) && !files_.Copy(path_, backup))
    notices_.push_back("无法写出翻译记忆的备份文件 " + backup + "，翻译记忆照常保存。");
  if (!files_.ReplaceWith(path_, WriteMemoryText(merged))) return false;
  // What others wrote is this run's memory now too.
  entries_ = std::move(merged);
  changes_.Clear();
  fileUnreadable_ = false;
  return true;
} catch (const std::bad_alloc&) {
  return false;  // the file stays as it was
}

void TranslationMemory::Remember(std::string_view key, const std::string& name,
                                 const std::string& description) {
  if (name.empty() && description.empty()) return;
  // Saving names the memory already holds changes nothing: another
  // program's later change of that key then stands.
  // The entry and the change both, or neither: the entry's old texts are
  // kept aside until the change is recorded.
  const int found = entries_.Find(key);
  if (found < 0) {
    entries_.AddIfNew(key, name, description);
    try {
      changes_.Set(key, name, description);
    } catch (...) {
      entries_.DropLast();
      throw;
    }
    return;
  }
  const MemoryEntry& entry = entries_.Entry(found);
  if (entry.name == name && entry.description == description) return;
  std::string texts[2] = {name, description};
  entries_.SwapTexts(found, texts[0], texts[1]);
  try {
    changes_.Set(key, name, description);
  } catch (...) {
    entries_.SwapTexts(found, texts[0], texts[1]);
    throw;
  }
}

void TranslationMemory::Apply(const MemoryChanges& changes) {
  MemoryEntries applied;
  changes.ApplyTo(entries_, applied);
  entries_ = std::move(applied);
  changes_.Absorb(changes);
}

std::vector<std::string> TranslationMemory::TakeNotices() {
  std::vector<std::string> fresh;
  for (std::string& notice : notices_) {
    if (std::find(said_.begin(), said_.end(), notice) != said_.end()) continue;
    said_.push_back(notice);
    fresh.push_back(std::move(notice));
  }
  notices_.clear();
  return fresh;
}

bool TranslationMemory::Suggest(const std::string& shortKey, std::string* name,
                                std::string* description) const {
  // Keys are unique, so the one entry found is also the last equal one,
  // which would override any earlier.
  int found = entries_.Find(shortKey);
  if (found < 0) return false;
  const MemoryEntry& entry = entries_.Entry(found);
  *name = entry.name;
  *description = entry.description;
  return true;
}

bool SaveMemoryChanges(FileSystemPort& files, SystemPort& system, const std::string& path,
                       const MemoryChanges& changes, std::vector<std::string>* notices) {
  TranslationMemory memory(files, system);
  memory.Open(path);
  memory.Apply(changes);
  const bool saved = memory.Save();
  for (std::string& notice : memory.TakeNotices()) notices->push_back(std::move(notice));
  return saved;
}

}  // namespace ocx
