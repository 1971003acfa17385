/*
 * Looks up names for short keys in two layers of entries, the user's and the shipped one, and
 * composes a name from known words when neither has the key. OpenGlossaries fills both layers and
 * gathers the notices; lookups before that find nothing. Each layer pairs its entries with an
 * index of lower-cased keys that holds positions in those entries, so the two are rebuilt together
 * in OpenLayer. Suggest asks the layers in order, and SuggestName adds the shortened key and the
 * composer after it.
 */
#include "naming/glossary.h"

#include "files/text_files.h"
#include "path/path_parts.h"
#include "text/gbk.h"

namespace ocx {

namespace {

// ASCII letters in lower case; the bytes of a double-byte character stay as
// they are, though the second may look like a letter.
std::string FoldAsciiCase(std::string_view text) {
  std::string folded(text);
  for (std::size_t i = 0; i < folded.size();) {
    // Steps by whole characters because a second byte may lie in 0x41 to 0x5A, the range of 'A' to
    // 'Z'; changing it would turn the character into another one.
    const std::size_t length = gbk::CharLength(folded, i);
    if (length == 1 && folded[i] >= 'A' && folded[i] <= 'Z')
      folded[i] = static_cast<char>(folded[i] - 'A' + 'a');
    i += length;
  }
  return folded;
}

}  // namespace

std::string GlossaryPath(SystemPort& system) {
  // The name is appended without a separator, so the folder has to end in one; the same holds for
  // the application-data folder below.
  return FolderOf(system.ExecutablePath()) + kGlossaryFileName;
}

std::string UserGlossaryPath(SystemPort& system) {
  const std::string appData = system.AppDataDirectory();
  return appData.empty() ? std::string() : appData + "ocxwrap\\" + kGlossaryFileName;
}

std::string UnreadableGlossaryNotice(const std::string& path) {
  return UnreadableFileNotice("术语表文件", path) + "本次不用它提供中文名称。";
}

std::vector<std::string> OpenGlossaries(Glossary& glossary, SystemPort& system) {
  std::vector<std::string> notices;
  const std::string shipped = GlossaryPath(system);
  if (!glossary.Open(shipped)) notices.push_back(UnreadableGlossaryNotice(shipped));
  const std::string users = UserGlossaryPath(system);
  if (!glossary.OpenUsers(users)) notices.push_back(UnreadableGlossaryNotice(users));
  // Comes after both files are opened, since opening is what fills the loss counts. A file that
  // could not be read adds nothing here, as its count was reset to zero.
  for (std::string& notice : glossary.LossNotices()) notices.push_back(std::move(notice));
  return notices;
}

std::vector<std::string> Glossary::LossNotices() const {
  std::vector<std::string> notices;
  for (const Layer* layer : {&shipped_, &users_})
    if (layer->loss.replaced > 0)
      notices.push_back(
          ReplacedCharactersNotice("术语表文件", layer->path, layer->loss, std::string()));
  return notices;
}

bool Glossary::OpenLayer(Layer& layer, const std::string& path) {
  layer.path = path;
  // Everything is emptied before the file is looked at, so reopening with an absent or unreadable
  // file leaves no entries of the earlier one.
  layer.entries.Clear();
  layer.folded.clear();
  layer.loss = TextLoss();
  std::string text;
  if (path.empty() || !FileExists(files_, path)) return true;
  if (!ReadTextFile(files_, system_, path, &text, &layer.loss)) return false;
  ParseMemoryText(std::move(text), layer.entries);
  // emplace keeps the first position for a folded key: with "Caption" at 0 and "CAPTION" at 3,
  // "caption" leads to 0, while "CAPTION" still finds 3 through the exact search in Find.
  layer.folded.reserve(static_cast<std::size_t>(layer.entries.Count()));
  for (int i = 0; i < layer.entries.Count(); ++i)
    layer.folded.emplace(FoldAsciiCase(layer.entries.Entry(i).key), i);
  return true;
}

bool Glossary::Open(const std::string& path) {
  path_ = path;
  OpenWords(FolderOf(path) + kGlossaryWordsFileName);
  return OpenLayer(shipped_, path);
}

bool Glossary::OpenUsers(const std::string& path) {
  return OpenLayer(users_, path);
}

void Glossary::OpenWords(const std::string& path) {
  // Starts from an empty composer so that words of an earlier folder do not survive when this one
  // has no table.
  composer_ = NameComposer();
  std::string text;
  if (FileExists(files_, path) && ReadTextFile(files_, system_, path, &text)) composer_.Load(text);
}

bool Glossary::Layer::Find(const std::string& shortKey, std::string* name,
                           std::string* description) const {
  int found = entries.Find(shortKey);
  if (found < 0) {
    auto match = folded.find(FoldAsciiCase(shortKey));
    if (match == folded.end()) return false;
    found = match->second;
  }
  const MemoryEntry& entry = entries.Entry(found);
  *name = entry.name;
  *description = entry.description;
  return true;
}

bool Glossary::Suggest(const std::string& shortKey, std::string* name,
                       std::string* description) const {
  // The user's layer wins whole: its match ignoring case beats an exact match in the shipped one,
  // and its description is taken even when empty.
  return users_.Find(shortKey, name, description) || shipped_.Find(shortKey, name, description);
}

bool Glossary::SuggestName(const std::string& shortKey, NameRole role, std::size_t sharedPrefix,
                           std::string* name, std::string* description,
                           std::string_view scope) const {
  if (Suggest(shortKey, name, description)) return true;
  std::string_view rest = shortKey;
  // For "alignLeft" with a shared prefix of 5, "alignLeft" is looked up first, then "Left", and
  // "Left" is what gets composed. A prefix as long as the key would leave nothing to look up, so
  // the whole key is kept then.
  if (sharedPrefix > 0 && sharedPrefix < shortKey.size()) {
    rest.remove_prefix(sharedPrefix);
    if (Suggest(std::string(rest), name, description)) return true;
  }
  if (composer_.Empty() || !composer_.Compose(rest, role, name, nullptr, scope)) return false;
  // A composed name has no description, so whatever the caller's string held is cleared.
  description->clear();
  return true;
}

}  // namespace ocx
