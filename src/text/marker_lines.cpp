#include "text/marker_lines.h"

#include <cstring>
#include <utility>

#include "text/gbk.h"

namespace ocx {

namespace {

// Spaces from `pos`, then a marker: the line would read as one if it began
// the line; `*spaces` gets how many spaces come first.
bool MarkerAfterSpaces(std::string_view text, std::size_t pos, std::size_t* spaces) {
  std::size_t p = pos;
  while (p < text.size() && text[p] == ' ') ++p;
  *spaces = p - pos;
  return text.compare(p, 2, "@@") == 0 || text.compare(p, 2, "##") == 0;
}

// Takes one space off every line after the first that holds spaces and then
// a marker: the space WriteBlockText put there.
std::string UnescapeBlock(std::string text) {
  std::size_t spaces = 0;
  for (std::size_t p = text.find('\n'); p != std::string::npos; p = text.find('\n', p + 1)) {
    if (MarkerAfterSpaces(text, p + 1, &spaces) && spaces > 0) text.erase(p + 1, 1);
  }
  return text;
}

}  // namespace

void WriteBlockText(std::string& out, std::string_view text) {
  std::size_t spaces = 0;
  std::size_t line = 0;
  for (;;) {
    // '\n' never occurs as the second byte of a GBK character.
    if (MarkerAfterSpaces(text, line, &spaces)) out += ' ';
    std::size_t end = text.find('\n', line);
    if (end == std::string_view::npos) {
      out.append(text, line, std::string_view::npos);
      break;
    }
    out.append(text, line, end + 1 - line);
    line = end + 1;
  }
  out += "\r\n";
}

bool StartsAt(const std::string& text, std::size_t pos, const char* literal) {
  for (std::size_t i = 0; literal[i] != '\0'; ++i)
    if (ByteAt(text, pos + i) != literal[i]) return false;
  return true;
}

static bool IsLineEnd(const std::string& text, std::size_t pos) {
  char c = ByteAt(text, pos);
  return c == '\0' || c == '\r' || c == '\n';
}

Assignment SplitAssignment(const std::string& text, std::size_t pos) {
  Assignment result;
  if (pos > text.size()) pos = text.size();
  std::size_t p = pos;
  // '=', CR and LF never occur as the second byte of a GBK character.
  while (!IsLineEnd(text, p) && text[p] != '=') ++p;
  if (ByteAt(text, p) != '=') {
    result.end = p;
    return result;
  }
  std::size_t equals = p++;
  while (!IsLineEnd(text, p)) ++p;
  result.name = gbk::Trim(text.substr(pos, equals - pos));
  result.value = gbk::Trim(text.substr(equals + 1, p - equals - 1));
  result.end = p;
  return result;
}

static bool IsBlockSpace(char c) {
  unsigned char byte = static_cast<unsigned char>(c);
  return byte >= 1 && byte <= 32;
}

BlockText ReadBlockText(const std::string& text, std::size_t pos) {
  BlockText result;
  if (pos > text.size()) pos = text.size();
  std::size_t p = pos;
  std::size_t blockEnd = 0;
  bool ranToEnd = false;
  for (;;) {
    while (!IsTextEnd(text, p) && text[p] != '\n') ++p;
    if (IsTextEnd(text, p)) {
      blockEnd = p;
      ranToEnd = true;
      break;
    }
    if (IsTextEnd(text, p + 1) || StartsAt(text, p + 1, "@@") || StartsAt(text, p + 1, "##")) {
      blockEnd = p;
      break;
    }
    ++p;
  }
  std::size_t first = pos;
  while (first < blockEnd && IsBlockSpace(text[first])) ++first;
  std::size_t last = blockEnd;
  while (last > first && IsBlockSpace(text[last - 1])) --last;
  if (first < last) {
    result.text = UnescapeBlock(text.substr(first, last - first));
    result.resume = last;
  } else {
    result.resume = ranToEnd ? blockEnd : blockEnd + 1;
  }
  if (result.resume > text.size()) result.resume = text.size();
  return result;
}

std::size_t NextLineStart(const std::string& text, std::size_t pos) {
  if (pos > text.size()) pos = text.size();
  while (!IsTextEnd(text, pos) && text[pos] != '\n') ++pos;
  return IsTextEnd(text, pos) ? pos : pos + 1;
}

void TerminateText(std::string& bytes) {
  bytes.resize(std::strlen(bytes.c_str()));
  bytes.push_back('\0');
}

}  // namespace ocx
