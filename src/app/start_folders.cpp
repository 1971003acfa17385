/*
 * Keeps one folder per file kind in memory and mirrors the pair to a small text file. Open must
 * run first, since it sets the path Remember writes to; until then Remember changes only the
 * memory. StartFolder tests a kept folder at the moment of asking, so one that cannot be written
 * is passed over without being forgotten.
 */
#include "app/start_folders.h"

#include "path/path_parts.h"

namespace ocx {

namespace {

// One line per kind, "opk=FOLDER" and "ocx=FOLDER", GBK, CR LF.
const char* const kKeys[] = {"opk=", "ocx="};

std::size_t IndexOf(FileKind kind) {
  return kind == FileKind::Package ? 0 : 1;
}

}  // namespace

void StartFolders::Open(const std::string& path) {
  path_ = path;
  std::string text;
  if (!files_.ReadAll(path, &text)) return;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The size test skips a bare "opk=", so an empty value replaces nothing; of repeated lines the
    // last wins.
    for (std::size_t k = 0; k < 2; ++k)
      if (line.compare(0, 4, kKeys[k]) == 0 && line.size() > 4) folders_[k] = line.substr(4);
    start = end + 1;
  }
}

std::string StartFolders::StartFolder(FileKind kind) {
  const std::string& last = folders_[IndexOf(kind)];
  if (!last.empty() && files_.CanWriteIn(last)) return last;
  const std::string documents = system_.DocumentsDirectory();
  if (!documents.empty() && files_.CanWriteIn(documents)) return documents;
  return std::string();
}

void StartFolders::Remember(FileKind kind, const std::string& chosenFile) {
  const std::string folder = FolderOf(chosenFile);
  std::string& kept = folders_[IndexOf(kind)];
  // An empty folder would erase the kept one.
  if (folder.empty() || folder == kept) return;
  kept = folder;
  if (path_.empty()) return;
  std::string text;
  for (std::size_t k = 0; k < 2; ++k)
    if (!folders_[k].empty()) text += kKeys[k] + folders_[k] + "\r\n";
  // A convenience like the memory: a folder that cannot be kept costs nothing more.
  files_.ReplaceWith(path_, text);
}

}  // namespace ocx
