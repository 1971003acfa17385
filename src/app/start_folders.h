// Where the wizard's file dialogs start: in the folder last used for that
// kind of file, else in the user's Documents, and never in a folder the
// user cannot write (the program's own, installed under Program Files).
// The folders are kept in a small file beside the translation memory.
#pragma once

#include <string>

#include "platform/file_port.h"
#include "platform/system_port.h"

namespace ocx {

enum class FileKind { Package, Control };

// The file beside the memory that keeps the folders.
constexpr char kStartFoldersFileName[] = "ocxwrap.folders";

class StartFolders {
 public:
  StartFolders(FileSystemPort& files, SystemPort& system) : files_(files), system_(system) {}
  // Reads the folders kept at `path`; a missing or unreadable file keeps none.
  void Open(const std::string& path);
  // The folder a dialog for `kind` starts in; empty when none will do.
  std::string StartFolder(FileKind kind);
  // Remembers the folder of a file the user chose, and keeps it at once.
  void Remember(FileKind kind, const std::string& chosenFile);

 private:
  FileSystemPort& files_;
  SystemPort& system_;
  std::string path_;
  std::string folders_[2];  // by FileKind, ending in a backslash; empty: none yet
};

}  // namespace ocx
