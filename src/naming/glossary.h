// The starter glossary shipped beside the program ("glossary.txt", in the
// memory file's format): Chinese names for the short names controls use
// most, and the word tables beside it ("glossary-words.txt") from which it
// composes a name for any other whose words it all knows. A glossary of the
// user's own, of the same format and name in the user's application-data
// folder, comes before it, entry by entry, so that a standard user adds or
// corrects starter names without touching the program's folder. The loader
// asks the glossary last, after the memory, the stock names and the
// documentation; both files are read once and never written, so a user's
// own choices reach the memory, which wins from then on.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "naming/translation_memory.h"
#include "platform/file_port.h"
#include "platform/system_port.h"
#include "typemodel/load_control.h"
#include "typemodel/name_composer.h"

namespace ocx {

// The glossary's file name, in the program's folder.
inline constexpr const char kGlossaryFileName[] = "glossary.txt";

// The glossary beside the program, where the window and the console read it.
std::string GlossaryPath(SystemPort& system);
// The user's own glossary, %APPDATA%\ocxwrap\glossary.txt; empty when the
// user has no application-data folder.
std::string UserGlossaryPath(SystemPort& system);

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
  // Reads the user's own glossary at `path`, whose entries come before the
  // shipped ones; as Open, an absent file is none. False when it exists but
  // cannot be read.
  bool OpenUsers(const std::string& path);

  // The entry of exactly this key, else of the key equal to it ignoring
  // ASCII case (the first such entry in the file): in the user's own
  // glossary first, then in the shipped one.
  bool Suggest(const std::string& shortKey, std::string* name,
               std::string* description) const override;
  // For a row without a name: the entry of the key, else of the key without
  // the prefix its enumeration shares, else a name composed of the key's
  // words (without that prefix), when every one of them is known.
  bool SuggestName(const std::string& shortKey, NameRole role, std::size_t sharedPrefix,
                   std::string* name, std::string* description,
                   std::string_view scope = {}) const override;

  const std::string& Path() const { return path_; }
  const std::string& UsersPath() const { return users_.path; }
  const MemoryEntries& Entries() const { return shipped_.entries; }
  const MemoryEntries& UsersEntries() const { return users_.entries; }
  // What the user is told about characters replaced in either file; empty
  // when none was.
  std::vector<std::string> LossNotices() const;
  const NameComposer& Composer() const { return composer_; }

 private:
  // One glossary file's entries and their index ignoring ASCII case.
  struct Layer {
    std::string path;
    TextLoss loss;  // what reading the file cost (its encoding, the characters now '?')
    MemoryEntries entries;
    std::unordered_map<std::string, int> folded;  // ASCII-lower-case key -> entry
    bool Find(const std::string& shortKey, std::string* name, std::string* description) const;
  };
  bool OpenLayer(Layer& layer, const std::string& path);
  void OpenWords(const std::string& path);

  FileSystemPort& files_;
  SystemPort& system_;
  std::string path_;
  Layer users_;
  Layer shipped_;
  NameComposer composer_;
};

// Opens the shipped glossary and the user's own, as the window and the
// console both do; the notices of files that exist but cannot be read.
std::vector<std::string> OpenGlossaries(Glossary& glossary, SystemPort& system);

}  // namespace ocx
