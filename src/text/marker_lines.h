// Reading and writing primitives of the two line-marker text formats (the
// package file and the translation memory file). Readers work on a whole
// file held in a std::string with one NUL byte appended; the text ends at
// the first NUL, and a position at or past the end of the string counts as
// the end too, so no position handed in can lead out of bounds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ocx {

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
