// Reading and writing primitives of the two line-marker text formats (the
// package file and the translation memory file). Readers work on a whole
// file held in a std::string with one NUL byte appended; the text ends at
// the first NUL, and a position at or past the end of the string counts as
// the end too, so no position handed in can lead out of bounds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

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

// Appends a description block and CR LF. A line that a reader would take
// for a marker (spaces, then "@@" or "##") gets one more leading space, so
// it stays text for every reader; ReadBlockText takes that space off again.
void WriteBlockText(std::string& out, std::string_view text);

// The byte at `pos`, or NUL past the end of the string.
inline char ByteAt(const std::string& text, std::size_t pos) {
  return pos < text.size() ? text[pos] : '\0';
}
inline bool IsTextEnd(const std::string& text, std::size_t pos) {
  return ByteAt(text, pos) == '\0';
}
// True when the bytes at `pos` equal `literal` (all of it).
bool StartsAt(const std::string& text, std::size_t pos, const char* literal);

struct Assignment {
  std::string name;
  std::string value;
  std::size_t end = 0;  // the CR, LF or end of text after the value
};

// Splits the line from `pos` at its first '=' into a trimmed name and value.
// Without an '=' both parts are empty and `end` is the line's end.
Assignment SplitAssignment(const std::string& text, std::size_t pos);

struct BlockText {
  std::string text;
  std::size_t resume = 0;
};

// Reads the description block after an introducing line that ends at `pos`
// (its CR, its LF or the end of the text): every following line up to the
// next line beginning with "@@" or "##", trimmed of bytes 1..32 at both ends,
// with the space WriteBlockText puts before marker-like lines taken off.
BlockText ReadBlockText(const std::string& text, std::size_t pos);

// The position after the end of the line holding `pos` (past its LF), or
// the end of the text.
std::size_t NextLineStart(const std::string& text, std::size_t pos);

// The whole file as a reader wants it: cut at the first NUL, one NUL appended.
void TerminateText(std::string& bytes);

}  // namespace ocx
