/*
 * Looks up Chinese names for short keys in a list of entries read from a file, and composes one
 * from word tables when no entry fits. Opening fills the list, a map from case-folded keys to list
 * positions, and the composer; lookups then only read them. The map's positions hold only for the
 * list it was built from, so the two are cleared and filled together.
 */
#include "package/glossary.h"

#include "package/text_helpers.h"
#include "path/path_parts.h"
#include "text/gbk.h"

namespace ocx {

namespace {

// ASCII letters in lower case; the bytes of a double-byte character stay as
// they are, though the second may look like a letter.
std::string FoldAsciiCase(std::string_view text) {
  std::string folded(text);
  for (std::size_t i = 0; i < folded.size();) {
    // The second byte of a GBK character can lie in the range of A to Z, so the loop steps by
    // whole characters; changing that byte would make another character.
    const std::size_t length = gbk::CharLength(folded, i);
    if (length == 1 && folded[i] >= 'A' && folded[i] <= 'Z')
      folded[i] = static_cast<char>(folded[i] - 'A' + 'a');
    i += length;
  }
  return folded;
}

}  // namespace

std::string GlossaryPath(SystemPort& system) {
  // Nothing is put between folder and name, so FolderOf has to keep the trailing separator.
  return FolderOf(system.ExecutablePath()) + kGlossaryFileName;
}

std::string UnreadableGlossaryNotice(const std::string& path) {
  return UnreadableFileNotice("术语表文件", path) + "本次不用它提供中文名称。";
}

bool Glossary::Open(const std::string& path) {
  path_ = path;
  entries_.Clear();
  folded_.clear();
  // Comes before the early returns below, so names can still be composed when the glossary itself
  // is absent or unreadable.
  OpenWords(FolderOf(path) + kGlossaryWordsFileName);
  std::string text;
  if (!FileExists(files_, path_)) return true;
  if (!ReadTextFile(files_, system_, path_, &text)) return false;
  ParseMemoryText(std::move(text), entries_);
  folded_.reserve(static_cast<std::size_t>(entries_.Count()));
  for (int i = 0; i < entries_.Count(); ++i)
    folded_.emplace(FoldAsciiCase(entries_.Entry(i).key), i);
  return true;
}

void Glossary::OpenWords(const std::string& path) {
  // Starting afresh keeps words of an earlier Open from surviving when the new file is missing.
  composer_ = NameComposer();
  std::string text;
  if (FileExists(files_, path) && ReadTextFile(files_, system_, path, &text)) composer_.Load(text);
}

bool Glossary::Suggest(const std::string& shortKey, std::string* name,
                       std::string* description) const {
  int found = entries_.Find(shortKey);
  if (found < 0) {
    auto folded = folded_.find(FoldAsciiCase(shortKey));
    if (folded == folded_.end()) return false;
    found = folded->second;
  }
  const MemoryEntry& entry = entries_.Entry(found);
  *name = entry.name;
  *description = entry.description;
  return true;
}

bool Glossary::SuggestName(const std::string& shortKey, NameRole role, std::size_t sharedPrefix,
                           std::string* name, std::string* description,
                           std::string_view scope) const {
  if (Suggest(shortKey, name, description)) return true;
  std::string_view rest = shortKey;
  // A prefix as long as the key would leave nothing, so the whole key is then kept. For "ccRed"
  // with a prefix of 2, "ccRed" is tried first, then "Red", then a name composed from "Red".
  if (sharedPrefix > 0 && sharedPrefix < shortKey.size()) {
    rest.remove_prefix(sharedPrefix);
    if (Suggest(std::string(rest), name, description)) return true;
  }
  if (composer_.Empty() || !composer_.Compose(rest, role, name, nullptr, scope)) return false;
  // The failed lookups left the caller's description untouched, so old text there must not stay
  // beside a composed name.
  description->clear();
  return true;
}

}  // namespace ocx
