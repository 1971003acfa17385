// Translations remembered across controls: entries with unique keys, in
// insertion order, kept in the memory file ("vextrin.log"), read when the
// program starts, fed by every saved package, written back at exit.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/keyed_list.h"
#include "naming/memory_changes.h"
#include "files/text_files.h"
#include "platform/file_port.h"
#include "platform/system_port.h"
#include "typemodel/load_control.h"

namespace ocx {

struct MemoryEntry {
  std::string key;  // never changes once the entry is in a list: the index finds entries by it
  std::string name;
  std::string description;
};

// The entries of a memory file in list order, with an index of the keys so
// that loading and looking up stay linear in the number of entries.
class MemoryEntries {
 public:
  int Count() const { return entries_.Count(); }
  const MemoryEntry& Entry(int index) const { return entries_[index]; }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  // Index of the entry with exactly this key (byte for byte), or -1.
  int Find(std::string_view key) const { return entries_.Find(key); }
  // Appends an entry unless its key is there already (the first one wins).
  bool AddIfNew(std::string_view key, std::string_view name, std::string_view description);
  // Replaces the entry of that key, or appends one; nothing when the name
  // and the description are both empty. Either all of it happens or nothing.
  // True when an entry was added or changed.
  bool Merge(std::string_view key, std::string_view name, std::string_view description);
  // The entry at `index` takes these texts and gives its own in their place.
  void SwapTexts(int index, std::string& name, std::string& description) noexcept;
  // Takes the entry added last out again.
  void DropLast() noexcept { entries_.DropLast(); }
  // Room for this many more entries without the index growing on the way.
  void Reserve(std::size_t more) { entries_.Reserve(more); }
  void Clear() { entries_.Clear(); }

 private:
  KeyedList<MemoryEntry, &MemoryEntry::key> entries_;
};

// Reads a memory file's text (any bytes), keeping the first of equal keys.
void ParseMemoryText(std::string text, MemoryEntries& entries);

// A memory file's bytes, in whatever encoding an editor saved them, read
// into `entries`: what the reading lost, and whether the file holds more
// than white space.
struct MemoryReading {
  TextLoss loss;
  bool holdsText = false;
};
MemoryReading ReadMemoryBytes(SystemPort& system, std::string bytes, MemoryEntries& entries);
// The memory file's bytes for the entries in list order.
std::string WriteMemoryText(const MemoryEntries& entries);

// Where the memory file lives: beside the program where that folder can be
// written, else in the user's application-data folder, starting from the
// copy beside the program if there is one.
struct MemoryLocation {
  std::string path;      // read and written
  std::string seedPath;  // read instead while `path` does not exist yet; may be empty
  bool moved = false;    // kept away from the program, and not there before: tell the user
};
MemoryLocation LocateMemory(FileSystemPort& files, SystemPort& system);
// What the user is told, once, when the memory moved away from the program.
std::string MemoryMovedNotice(const MemoryLocation& location);

// The memory of one run of the program. It never stands in the user's way,
// and whatever a file holds is never lost to a write: saving merges what
// this run changed into the file as it is on disk then (other programs may
// have written it meanwhile), a file that cannot be read is merged into or
// left as it is, one that yields no entry is kept under another name, and
// the file before each replacement is kept as "<name>.bak". Writers take
// turns through a lock file beside the memory ("<name>.lock"). What the user
// should know about it is collected as notices, each said once by the
// window or the console.
class TranslationMemory : public NameSuggestions {
 public:
  TranslationMemory(FileSystemPort& files, SystemPort& system) : files_(files), system_(system) {}

  // Reads the file at `path` (or, while there is none, the one at
  // `seedPath`), in whatever encoding an editor saved it; Save writes `path`.
  void Open(const std::string& path, const std::string& seedPath = std::string());
  void Open(const MemoryLocation& location) { Open(location.path, location.seedPath); }
  // Merges this run's changes into the file as it is now, under the lock
  // (waiting a few seconds at most for another writer), and takes in what
  // others wrote; false when nothing could be written, the changes then
  // kept for a later try. A .bak that cannot be written is a notice, and
  // the save goes on.
  bool Save();
  // True while this run has changes that no save has written yet: a failed
  // save then loses them.
  bool Taught() const { return !changes_.Empty(); }
  // The notices since the last call, in the order they arose.
  // The file is read again when it is written: what that reading says
  // again is not repeated.
  std::vector<std::string> TakeNotices();
  // What a saved package teaches: the name and description of a short key.
  // Only what differs from the memory is a change of this run.
  void Remember(std::string_view key, const std::string& name, const std::string& description);
  // Changes made elsewhere (the memory's own editor), in effect at once and
  // written by the next Save.
  void Apply(const MemoryChanges& changes);
  void Reserve(std::size_t more) { entries_.Reserve(more); }

  bool Suggest(const std::string& shortKey, std::string* name,
               std::string* description) const override;

  const std::string& Path() const { return path_; }
  const MemoryEntries& Entries() const { return entries_; }

 private:
  enum class FileRead { Read, Unreadable, NoEntry };
  // Reads the file's entries: Unreadable when it cannot be opened or read,
  // NoEntry when it holds text but no entry.
  FileRead ReadEntries(const std::string& path, MemoryEntries& entries);
  // Moves a file that yields no entry out of the way under a free name that
  // says what it is; false when it has to stay where it is.
  bool SetAside();
  // A file read with characters replaced: kept once as it is, since the
  // next save writes it in GBK, and said once.
  void KeepLossyFile(const std::string& path, const TextLoss& loss);
  // The entries the save writes: this run's changes applied to the file as
  // it is now, or to the entries of the run where there is no file; false,
  // with a notice, when the file is there but cannot be merged into.
  bool MergedWithFile(MemoryEntries& merged);

  FileSystemPort& files_;
  SystemPort& system_;
  std::string path_;
  MemoryEntries entries_;
  // Whether the file existed but could not be read (or yielded nothing) at
  // start-up: its entries are then missing from `entries_`.
  bool fileUnreadable_ = false;
  // What this run changed and no save has written yet.
  MemoryChanges changes_;
  std::vector<std::string> notices_;
  std::vector<std::string> keptLossy_;  // copies of lossy readings already said
  std::vector<std::string> said_;
};

// Writes `changes` into the memory file at `path` as a run's save would
// (merged into the file as it is then, under the lock, with the .bak); for
// an edit of the memory itself, outside any run. The notices of reading
// and writing are appended to `notices`; false when nothing was written.
bool SaveMemoryChanges(FileSystemPort& files, SystemPort& system, const std::string& path,
                       const MemoryChanges& changes, std::vector<std::string>* notices);

}  // namespace ocx
