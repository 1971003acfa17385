#include "text/encoding.h"

namespace ocx {

bool IsValidUtf8(const std::string& bytes) {
  std::size_t i = 0, n = bytes.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t length;
    unsigned long value;
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
      value = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      value = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      value = c & 0x07;
    } else {
      return false;
    }
    if (n - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      unsigned char next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      value = (value << 6) | (next & 0x3F);
    }
    if ((length == 3 && value < 0x800) || (length == 4 && value < 0x10000) || value > 0x10FFFF ||
        (value >= 0xD800 && value <= 0xDFFF))
      return false;
    i += length;
  }
  return true;
}

DetectedEncoding DetectEncoding(const std::string& bytes) {
  auto starts = [&](const char* mark, std::size_t length) {
    return bytes.size() >= length && bytes.compare(0, length, mark, length) == 0;
  };
  if (starts("\xFF\xFE", 2)) return {TextEncoding::Utf16Le, 2};
  if (starts("\xFE\xFF", 2)) return {TextEncoding::Utf16Be, 2};
  if (starts("\xEF\xBB\xBF", 3)) return {TextEncoding::Utf8, 3};
  bool wide = false;
  for (char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      wide = true;
      break;
    }
  }
  if (wide && IsValidUtf8(bytes)) return {TextEncoding::Utf8, 0};
  return {TextEncoding::Gbk, 0};
}

}  // namespace ocx
