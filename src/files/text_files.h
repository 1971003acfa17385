// Reading the program's text files through the file port: the bytes as GBK
// whatever an editor saved them as, what the reading lost, what the user is
// told about a file that cannot be read whole, and the copy kept of it.
#pragma once

#include <cstddef>
#include <string>

#include "platform/file_port.h"
#include "platform/system_port.h"
#include "text/encoding.h"

namespace ocx {

// True when a file exists at the path (the test keeps nothing open).
bool FileExists(FileSystemPort& files, const std::string& path);

// What reading a file cost: the encoding it was taken for, and how many
// characters the text could not hold and are '?' now (characters GBK lacks,
// malformed sequences, NUL bytes).
struct TextLoss {
  TextEncoding encoding = TextEncoding::Gbk;
  std::size_t replaced = 0;
};

// The bytes of a text file as GBK, whatever an editor saved them as: the
// one reading of every file the program takes in (DecodeAsGbk says which
// encoding is taken, with the package format's own lines as evidence).
// `loss` (may be null) gets what the file was taken for and what it lost.
std::string TextAsGbk(SystemPort& system, std::string bytes, TextLoss* loss = nullptr);

// What the user is told about a file that exists but cannot be read: `what`
// is the kind of file ("翻译记忆文件").
std::string UnreadableFileNotice(const std::string& what, const std::string& path);

// What the user is told about a file read with characters replaced: the
// file, the count, and where the file as it was is kept (may be empty).
std::string ReplacedCharactersNotice(const std::string& what, const std::string& path,
                                     const TextLoss& loss, const std::string& keptAs);

// Keeps the file at `path` as it is under a name that says why: "x.log"
// becomes "x.<why>.log" ("x.<why>.txt" for a package, which the host would
// load as a second one), or "x.<why>-2.log" and so on where such a copy of
// other bytes is there already: a copy is never overwritten, and a file
// kept once is not kept again. The name kept as, or empty when no copy
// could be made.
std::string KeepOriginal(FileSystemPort& files, const std::string& path, const std::string& why);

// ReadAll, then TextAsGbk; false when the file cannot be read.
bool ReadTextFile(FileSystemPort& files, SystemPort& system, const std::string& path,
                  std::string* gbk, TextLoss* loss = nullptr);

}  // namespace ocx
