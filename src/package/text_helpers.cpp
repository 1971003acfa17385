/*
 * Scans marker-line text by byte position, each step handing its end to the next. A reader
 * terminates the text once, splits an item line, reads the block from where that line ended, and
 * goes on from the block's resume position. Positions past the end are clamped or read as NUL, so
 * a scan stops there.
 */
#include "package/text_helpers.h"

#include <cstring>

#include "text/gbk.h"

namespace ocx {

bool FileExists(FileSystemPort& files, const std::string& path) {
  return files.Exists(path);
}

void WriteTextLine(std::string& out, const std::string& text) {
  out += text;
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
  // Only the first '=' splits: "a = b = c" gives the name "a" and the value "b = c".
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
  // With text "\r\nabc\r\n##" and pos 0, blockEnd is the LF at 6, the text is "abc" and resume is
  // 5, still on the block's last line.
  if (first < last) {
    result.text = text.substr(first, last - first);
    result.resume = last;
  } else {
    // An empty block resumes past its LF, right on the marker line that ended it; at the end of
    // the text there is no LF to step over.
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
