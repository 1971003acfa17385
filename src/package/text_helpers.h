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

// The bytes of a text file as GBK, whatever an editor saved them as: the
// one reading of every file the program takes in (DecodeAsGbk says which
// encoding is taken). A file marked as UTF-8 or UTF-16 is converted, with
// '?' for a character GBK lacks; unmarked UTF-8 or UTF-16 only where that
// reading is plain and loses nothing; anything else is GBK as it stands.
// `encoding` (may be null) gets what the file was taken for.
std::string TextAsGbk(SystemPort& system, std::string bytes, TextEncoding* encoding = nullptr);

// What the user is told about a file that exists but cannot be read: `what`
// is the kind of file ("翻译记忆文件").
std::string UnreadableFileNotice(const std::string& what, const std::string& path);

// ReadAll, then TextAsGbk; false when the file cannot be read.
bool ReadTextFile(FileSystemPort& files, SystemPort& system, const std::string& path,
                  std::string* gbk, TextEncoding* encoding = nullptr);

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
