// GBK (code page 936) byte texts: the one place that steps through bytes.
// A lead byte (0x81..0xFE) and the byte after it form one character, so the
// second byte of a double-byte character is never taken for '\\' or '.'.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ocx::gbk {

inline bool IsLeadByte(unsigned char c) {
  return c >= 0x81 && c <= 0xFE;
}

// Length in bytes of the character that starts at `pos` (1 or 2; 1 at a lead
// byte that has no second byte).
std::size_t CharLength(std::string_view text, std::size_t pos);

// Position of the first / last ASCII character `c` outside double-byte
// characters; std::string::npos when there is none.
std::size_t FindFirst(std::string_view text, char c, std::size_t from = 0);
std::size_t FindLast(std::string_view text, char c);

// Number of ASCII characters `c` outside double-byte characters.
int Count(std::string_view text, char c);
inline bool Contains(std::string_view text, char c) {
  return FindFirst(text, c) != std::string::npos;
}

// White space of edit boxes and assignments: bytes 0x09..0x0D and 0x20.
inline bool IsSpace(unsigned char c) {
  return c == 0x20 || (c >= 0x09 && c <= 0x0D);
}

// Removes white space at both ends; a double-byte character is never white space.
std::string Trim(const std::string& text);

// ASCII letters compared without case, every other byte exactly; a
// double-byte character is compared as it stands.
bool EqualsNoCase(const std::string& a, const std::string& b);

// Whether `part` occurs in `text` starting at a character of it (never in
// the middle of a double-byte character); with `asciiNoCase`, ASCII letters
// compare without case. An empty `part` occurs in every text.
bool ContainsText(std::string_view text, std::string_view part, bool asciiNoCase);

// The last `count` characters (double-byte characters counted as one), or
// the whole text when it has fewer.
std::string LastChars(const std::string& text, std::size_t count);

}  // namespace ocx::gbk
