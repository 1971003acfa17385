/*
 * Splits a control's toolbox bitmap value at its commas and checks the number before anything is
 * stored. NextPart moves one shared position through the text, so its first call yields the module
 * and the second the number; `ref` stays untouched on failure.
 */
#include "catalogue/toolbox_value.h"

#include <climits>

#include "text/gbk.h"

namespace ocx {

namespace {

// The next part of `text` at or after `*pos` between commas, empty parts
// skipped; false when there is none.
bool NextPart(const std::string& text, std::size_t* pos, std::string* part) {
  while (*pos < text.size()) {
    std::size_t comma = gbk::FindFirst(text, ',', *pos);
    std::size_t end = comma == std::string::npos ? text.size() : comma;
    std::size_t begin = *pos;
    *pos = comma == std::string::npos ? text.size() : comma + 1;
    if (end > begin) {
      *part = text.substr(begin, end - begin);
      return true;
    }
  }
  return false;
}

}  // namespace

long ParseDecimal(const std::string& text) {
  std::size_t pos = 0;
  while (pos < text.size() && gbk::IsSpace(static_cast<unsigned char>(text[pos]))) ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
  long value = 0;
  for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
    int digit = text[pos] - '0';
    // Tests before multiplying, so the sum cannot overflow. With a 32-bit long, 214748364 followed
    // by 8 exceeds (2147483647 - 8) / 10 = 214748363 and saturates; further digits leave it there.
    if (value > (LONG_MAX - digit) / 10) {
      value = LONG_MAX;
      continue;
    }
    value = value * 10 + digit;
  }
  return negative ? -value : value;
}

bool ParseToolboxValue(const std::string& value, ToolboxBitmapRef* ref) {
  std::size_t pos = 0;
  std::string path, number;
  if (!NextPart(value, &pos, &path) || !NextPart(value, &pos, &number)) return false;
  // NextPart yields no empty part, so the first character exists.
  if (path[0] == '"') {
    path.erase(0, 1);
    std::size_t quote = gbk::FindLast(path, '"');
    if (quote != std::string::npos) path.erase(quote);
  }
  long id = ParseDecimal(number);
  if (id <= 0) return false;
  ref->modulePath = path;
  ref->resourceId = static_cast<int>(id & 0xFFFF);
  return true;
}

}  // namespace ocx
