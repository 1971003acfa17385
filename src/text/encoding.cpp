#include "text/encoding.h"

#include <utility>
#include <vector>

namespace ocx {

namespace {

// One UTF-8 sequence at `i`: its length and value, or a length of 0 when it
// is malformed (overlong, a surrogate, past U+10FFFF, cut short).
std::size_t Utf8Sequence(const std::string& bytes, std::size_t i, unsigned long* value) {
  const std::size_t n = bytes.size();
  unsigned char c = static_cast<unsigned char>(bytes[i]);
  std::size_t length;
  if (c < 0x80) {
    *value = c;
    return 1;
  } else if (c >= 0xC2 && c <= 0xDF) {
    length = 2;
    *value = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
    *value = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
    *value = c & 0x07;
  } else {
    return 0;
  }
  if (n - i < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    unsigned char next = static_cast<unsigned char>(bytes[i + k]);
    if ((next & 0xC0) != 0x80) return 0;
    *value = (*value << 6) | (next & 0x3F);
  }
  if ((length == 3 && *value < 0x800) || (length == 4 && *value < 0x10000) || *value > 0x10FFFF ||
      (*value >= 0xD800 && *value <= 0xDFFF))
    return 0;
  return length;
}

// How unlikely a character is in text an editor saved as UTF-8 for this
// program: 0 for Chinese text and its punctuation, more for symbols and
// accented letters, most for what GBK bytes read as UTF-8 by chance give
// (Hebrew, combining marks, Cyrillic, C1 controls, private use).
unsigned Utf8Cost(unsigned long c) {
  if ((c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
      (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x3000 && c <= 0x303F) ||
      (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x2000 && c <= 0x206F))
    return 0;
  if ((c >= 0xA0 && c <= 0xBF) || c == 0xD7 || c == 0xF7 || (c >= 0x2070 && c <= 0x2BFF) ||
      (c >= 0x2E80 && c <= 0x2FDF) || (c >= 0x3040 && c <= 0x33FF) ||
      (c >= 0xFE00 && c <= 0xFE4F) || (c >= 0x1F000 && c <= 0x1FAFF))
    return 1;
  if (c >= 0xC0 && c <= 0x24F) return 2;
  if (c >= 0x250 && c <= 0x7FF) return 3;
  return 4;
}

// The same for a double-byte GBK character: 0 for the first level of GB 2312
// ideographs and the punctuation and full-width rows, more for the second
// level, the kana, Greek and box rows, the extension and the user area.
unsigned GbkCost(unsigned char lead, unsigned char trail) {
  if (trail >= 0xA1) {
    if ((lead >= 0xB0 && lead <= 0xD7) || (lead >= 0xA1 && lead <= 0xA3)) return 0;
    if (lead >= 0xD8 && lead <= 0xF7) return 1;
    if (lead >= 0xA4 && lead <= 0xA9) return 2;
    if (lead >= 0xAA) return 4;  // rows GB 2312 leaves to the user
  }
  return 3;
}

// Total cost of the text read as UTF-8, or false when it is not UTF-8 or
// holds nothing beyond ASCII.
bool CostAsUtf8(const std::string& bytes, unsigned long long* cost) {
  bool wide = false;
  *cost = 0;
  for (std::size_t i = 0; i < bytes.size();) {
    unsigned long value = 0;
    std::size_t length = Utf8Sequence(bytes, i, &value);
    if (length == 0) return false;
    i += length;
    if (length == 1) continue;
    wide = true;
    *cost += Utf8Cost(value);
  }
  return wide;
}

// Total cost of the text read as GBK, or false when it is malformed GBK.
bool CostAsGbk(const std::string& bytes, unsigned long long* cost) {
  *cost = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    unsigned char lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) continue;
    if (lead == 0x80) {  // the euro sign of code page 936
      *cost += 4;
      continue;
    }
    if (lead == 0xFF || i + 1 == bytes.size()) return false;
    unsigned char trail = static_cast<unsigned char>(bytes[++i]);
    if (trail < 0x40 || trail == 0x7F || trail == 0xFF) return false;
    *cost += GbkCost(lead, trail);
  }
  return true;
}

// Valid UTF-8 beyond ASCII that reads as better text than the same bytes as
// GBK; where both read equally well the bytes are GBK, the program's own.
bool PlausibleUtf8(const std::string& bytes) {
  unsigned long long asUtf8 = 0, asGbk = 0;
  if (!CostAsUtf8(bytes, &asUtf8)) return false;
  return !CostAsGbk(bytes, &asGbk) || asUtf8 < asGbk;
}

// ASCII characters in the units of one byte order: the zero bytes that
// UTF-16 text of the line-marker formats is full of.
std::size_t AsciiUnits(const std::string& bytes, bool bigEndian) {
  std::size_t count = 0;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    unsigned char high = static_cast<unsigned char>(bytes[bigEndian ? i : i + 1]);
    unsigned char low = static_cast<unsigned char>(bytes[bigEndian ? i + 1 : i]);
    if (high == 0 && low != 0 && low < 0x80) ++count;
  }
  return count;
}

bool WellFormedUtf16(const std::string& bytes, bool bigEndian) {
  bool expectLow = false;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    unsigned char a = static_cast<unsigned char>(bytes[i]);
    unsigned char b = static_cast<unsigned char>(bytes[i + 1]);
    unsigned unit = bigEndian ? (a << 8 | b) : (b << 8 | a);
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    if (expectLow != low) return false;
    expectLow = high;
  }
  return !expectLow;
}

// UTF-16 without a mark: whole units, and the zero bytes of its ASCII
// characters standing in one byte order, hardly ever in the other. GBK text
// holds no zero bytes at all.
bool PlausibleUtf16(const std::string& bytes, bool bigEndian) {
  if (bytes.size() < 4 || bytes.size() % 2 != 0 || bytes.find('\0') == std::string::npos)
    return false;
  const std::size_t ascii = AsciiUnits(bytes, bigEndian);
  const std::size_t crossed = AsciiUnits(bytes, !bigEndian);
  // A NUL byte or two in GBK text is no such pattern: the units of ASCII
  // characters are a good part of the whole.
  return ascii >= 2 && ascii * 8 >= bytes.size() / 2 && crossed * 8 <= ascii &&
         WellFormedUtf16(bytes, bigEndian);
}

}  // namespace

bool IsValidUtf8(const std::string& bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    unsigned long value = 0;
    std::size_t length = Utf8Sequence(bytes, i, &value);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

DetectedEncoding DetectEncoding(const std::string& bytes) {
  auto starts = [&](const char* mark, std::size_t length) {
    return bytes.size() >= length && bytes.compare(0, length, mark, length) == 0;
  };
  using E = EncodingEvidence;
  if (starts("\xFF\xFE", 2)) return {TextEncoding::Utf16Le, 2, E::ByteOrderMark};
  if (starts("\xFE\xFF", 2)) return {TextEncoding::Utf16Be, 2, E::ByteOrderMark};
  if (starts("\xEF\xBB\xBF", 3)) return {TextEncoding::Utf8, 3, E::ByteOrderMark};
  if (PlausibleUtf16(bytes, false)) return {TextEncoding::Utf16Le, 0, E::Pattern};
  if (PlausibleUtf16(bytes, true)) return {TextEncoding::Utf16Be, 0, E::Pattern};
  if (PlausibleUtf8(bytes)) return {TextEncoding::Utf8, 0, E::Pattern};
  return {};
}

namespace {

std::size_t LinesStartingWith(const std::string& text, const std::vector<std::string>& starts) {
  std::size_t count = 0;
  for (std::size_t p = 0; p < text.size();) {
    for (const std::string& start : starts)
      if (text.compare(p, start.size(), start) == 0) ++count;
    p = text.find('\n', p);
    if (p == std::string::npos) break;
    ++p;
  }
  return count;
}

// '?' in the source: the same characters in the converted text are no loss.
std::size_t QuestionMarks(const std::string& source, TextEncoding encoding) {
  std::size_t count = 0;
  if (encoding == TextEncoding::Utf16Le || encoding == TextEncoding::Utf16Be) {
    const bool big = encoding == TextEncoding::Utf16Be;
    for (std::size_t i = 0; i + 1 < source.size(); i += 2)
      count += source[i + (big ? 1 : 0)] == '?' && source[i + (big ? 0 : 1)] == '\0';
  } else {
    for (char c : source) count += c == '?';
  }
  return count;
}

// NUL bytes become '?', so that no reader takes one for the end of the text.
std::size_t ReplaceNuls(std::string& text) {
  std::size_t count = 0;
  for (std::size_t at = text.find('\0'); at != std::string::npos; at = text.find('\0', at + 1)) {
    text[at] = '?';
    ++count;
  }
  return count;
}

// Valid UTF-8 beyond ASCII: the reading an editor's unmarked UTF-8 gives.
bool UnmarkedUtf8(const std::string& bytes) {
  for (char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) return IsValidUtf8(bytes);
  return false;
}

}  // namespace

DecodedText DecodeAsGbk(std::string bytes, const GbkConversion& convert,
                        const std::vector<std::string>& formatLines) {
  const DetectedEncoding detected = DetectEncoding(bytes);
  DecodedText result;
  const bool utf16 =
      detected.encoding == TextEncoding::Utf16Le || detected.encoding == TextEncoding::Utf16Be;
  const bool marked = detected.evidence == EncodingEvidence::ByteOrderMark;
  const bool utf8 =
      (detected.encoding == TextEncoding::Utf8 || !formatLines.empty()) && UnmarkedUtf8(bytes);
  if (marked || utf16 || utf8) {
    const TextEncoding reading = marked || utf16 ? detected.encoding : TextEncoding::Utf8;
    const std::string source = bytes.substr(detected.bomLength);
    std::string converted;
    convert(reading, source, &converted);
    bool taken = marked || utf16 || detected.encoding == TextEncoding::Utf8;
    if (!marked && !utf16) {
      // Between unmarked UTF-8 and GBK the format's own lines decide first.
      const std::size_t asUtf8 = LinesStartingWith(converted, formatLines);
      const std::size_t asGbk = LinesStartingWith(bytes, formatLines);
      if (asUtf8 != asGbk) taken = asUtf8 > asGbk;
    }
    if (taken) {
      const std::size_t before = QuestionMarks(source, reading);
      const std::size_t after = QuestionMarks(converted, TextEncoding::Gbk);
      result.gbk = std::move(converted);
      result.encoding = reading;
      result.replaced = after > before ? after - before : 0;
      result.replaced += ReplaceNuls(result.gbk);
      return result;
    }
  }
  result.gbk = std::move(bytes);
  result.replaced = ReplaceNuls(result.gbk);
  return result;
}

}  // namespace ocx
