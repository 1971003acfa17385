#include "text/gbk.h"

#include <vector>

namespace ocx::gbk {

std::size_t CharLength(std::string_view text, std::size_t pos) {
  if (pos + 1 < text.size() && IsLeadByte(static_cast<unsigned char>(text[pos]))) return 2;
  return 1;
}

// Whether no byte of `text` starts a double-byte character: then every
// byte is a character of its own, and a plain byte search finds the same.
static bool SingleBytesOnly(std::string_view text) {
  for (char c : text)
    if (IsLeadByte(static_cast<unsigned char>(c))) return false;
  return true;
}

std::size_t FindFirst(std::string_view text, char c, std::size_t from) {
  // Names from type information are mostly plain ASCII.
  const std::size_t byte = text.find(c, from);
  if (byte == std::string_view::npos) return byte;
  if (SingleBytesOnly(text.substr(0, byte))) return byte;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (pos >= from && text[pos] == c) return pos;
    pos += CharLength(text, pos);
  }
  return std::string::npos;
}

std::size_t FindLast(std::string_view text, char c) {
  // Searched from the end, as a member key's last dot is near it. A byte
  // equal to `c` is that character unless it is the second of a pair, which
  // it is when an odd number of lead bytes runs right before it: any other
  // byte ends a character, and the lead bytes after it pair up in turn.
  for (std::size_t pos = text.rfind(c); pos != std::string_view::npos;
       pos = pos == 0 ? std::string_view::npos : text.rfind(c, pos - 1)) {
    std::size_t leads = 0;
    while (leads < pos && IsLeadByte(static_cast<unsigned char>(text[pos - 1 - leads]))) ++leads;
    if (leads % 2 == 0) return pos;
  }
  return std::string_view::npos;
}

int Count(std::string_view text, char c) {
  int n = 0;
  for (std::size_t pos = 0; pos < text.size(); pos += CharLength(text, pos)) {
    if (text[pos] == c) ++n;
  }
  return n;
}

std::string Trim(const std::string& text) {
  // Leading white space is plain bytes, so it can be skipped directly; at the
  // end, only bytes that start a character may be dropped.
  std::size_t begin = 0;
  while (begin < text.size() && IsSpace(static_cast<unsigned char>(text[begin]))) ++begin;
  std::size_t end = begin;
  for (std::size_t pos = begin; pos < text.size();) {
    std::size_t len = CharLength(text, pos);
    if (len == 2 || !IsSpace(static_cast<unsigned char>(text[pos]))) end = pos + len;
    pos += len;
  }
  return text.substr(begin, end - begin);
}

static char FoldAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool ContainsText(std::string_view text, std::string_view part, bool asciiNoCase) {
  if (part.empty()) return true;
  for (std::size_t pos = 0; pos + part.size() <= text.size(); pos += CharLength(text, pos)) {
    // Both start at a character here, and stay in step while they match:
    // a double-byte character compares exactly, only a single byte folds.
    std::size_t i = 0;
    while (i < part.size()) {
      const std::size_t len = CharLength(part, i);
      if (len == 2) {
        if (text[pos + i] != part[i] || text[pos + i + 1] != part[i + 1]) break;
      } else if (asciiNoCase ? FoldAscii(text[pos + i]) != FoldAscii(part[i])
                             : text[pos + i] != part[i]) {
        break;
      }
      i += len;
    }
    if (i == part.size()) return true;
  }
  return false;
}

bool EqualsNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t pos = 0; pos < a.size();) {
    std::size_t len = CharLength(a, pos);
    if (len == 2) {
      if (a[pos] != b[pos] || a[pos + 1] != b[pos + 1]) return false;
    } else if (FoldAscii(a[pos]) != FoldAscii(b[pos])) {
      return false;
    }
    pos += len;
  }
  return true;
}

std::string LastChars(const std::string& text, std::size_t count) {
  std::vector<std::size_t> starts;
  for (std::size_t pos = 0; pos < text.size(); pos += CharLength(text, pos)) starts.push_back(pos);
  if (starts.size() <= count) return text;
  return text.substr(starts[starts.size() - count]);
}

}  // namespace ocx::gbk
