// The starter glossary shipped beside the program ("glossary.txt", in the
// memory file's format): Chinese names for the short names controls use
// most, and the word tables beside it ("glossary-words.txt") from which it
// composes a name for any other whose words it all knows. The loader asks
// it last, after the memory, the stock names and the documentation; it is
// read once and never written, so a user's own choices reach the memory,
// which wins from then on.
#pragma once

#include <string>
#include <unordered_map>

#include "package/translation_memory.h"
#include "platform/file_port.h"
#include "platform/system_port.h"
#include "typemodel/load_control.h"
#include "typemodel/name_composer.h"

namespace ocx {

// The glossary's file name, in the program's folder.
inline constexpr const char kGlossaryFileName[] = "glossary.txt";

// The glossary beside the program, where the window and the console read it.
std::string GlossaryPath(SystemPort& system);

// What the user is told, once, when the glossary exists but cannot be read.
std::string UnreadableGlossaryNotice(const std::string& path);

class Glossary : public NameSuggestions {
 public:
  Glossary(FileSystemPort& files, SystemPort& system) : files_(files), system_(system) {}

  // Reads the file at `path` and the word tables in its folder, in whatever
  // encoding an editor saved them; an absent or unreadable file leaves its
  // part empty, and loading then goes as without it. False when a file
  // exists but cannot be read.
  bool Open(const std::string& path);

  // The entry of exactly this key, else of the key equal to it ignoring
  // ASCII case (the first such entry in the file).
  bool Suggest(const std::string& shortKey, std::string* name,
               std::string* description) const override;
  // For a row without a name: the entry of the key, else of the key without
  // the prefix its enumeration shares, else a name composed of the key's
  // words (without that prefix), when every one of them is known.
  bool SuggestName(const std::string& shortKey, NameRole role, std::size_t sharedPrefix,
                   std::string* name, std::string* description,
                   std::string_view scope = {}) const override;

  const std::string& Path() const { return path_; }
  const MemoryEntries& Entries() const { return entries_; }
  const NameComposer& Composer() const { return composer_; }

 private:
  void OpenWords(const std::string& path);

  FileSystemPort& files_;
  SystemPort& system_;
  std::string path_;
  MemoryEntries entries_;
  NameComposer composer_;
  std::unordered_map<std::string, int> folded_;  // ASCII-lower-case key -> entry
};

}  // namespace ocx
