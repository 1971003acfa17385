#include "text/encoding.h"

#include <utility>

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

// Characters that Chinese text is written in, all of them three bytes in
// UTF-8: punctuation and symbols, kana and bopomofo, the ideographs, and
// the full-width forms.
bool IsChineseTextCharacter(unsigned long c) {
  return (c >= 0x2000 && c <= 0x26FF) || (c >= 0x3000 && c <= 0x33FF) ||
         (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF);
}

// Valid UTF-8 that reads as Chinese text. A few other characters (an 'é',
// a '°') may stand among plenty of Chinese ones; GBK text never forms that
// many three-byte sequences by chance.
bool PlausibleUtf8(const std::string& bytes) {
  std::size_t chinese = 0, ideographs = 0, others = 0;
  for (std::size_t i = 0; i < bytes.size();) {
    unsigned long value = 0;
    std::size_t length = Utf8Sequence(bytes, i, &value);
    if (length == 0) return false;
    i += length;
    if (length == 1) continue;
    if (length == 3 && IsChineseTextCharacter(value)) {
      ++chinese;
      if (value >= 0x4E00 && value <= 0x9FFF) ++ideographs;
    } else {
      ++others;
    }
  }
  if (ideographs == 0) return false;
  return others == 0 || (chinese >= 8 && others * 4 <= chinese);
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
  return ascii >= 2 && crossed * 8 <= ascii && WellFormedUtf16(bytes, bigEndian);
}

struct GbkCharacters {
  std::size_t total = 0;     // double-byte characters
  std::size_t uncommon = 0;  // outside the everyday ideographs and symbols
  bool wellFormed = true;
};

// How everyday the double-byte characters of a GBK reading are: the first
// level of GB 2312 ideographs (B0A1..D7FE) and the punctuation and
// full-width rows (A1..A3) are what Chinese text is mostly made of.
GbkCharacters CountGbk(const std::string& bytes) {
  GbkCharacters result;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    unsigned char lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) continue;
    if (lead == 0x80 || lead == 0xFF || i + 1 == bytes.size()) {
      result.wellFormed = false;
      return result;
    }
    unsigned char trail = static_cast<unsigned char>(bytes[++i]);
    if (trail < 0x40 || trail == 0x7F || trail == 0xFF) {
      result.wellFormed = false;
      return result;
    }
    ++result.total;
    const bool everyday =
        trail >= 0xA1 && ((lead >= 0xB0 && lead <= 0xD7) || (lead >= 0xA1 && lead <= 0xA3));
    if (!everyday) ++result.uncommon;
  }
  return result;
}

// True when the converted reading is the better Chinese: the GBK reading
// of the raw bytes is malformed, or has more uncommon characters for its size.
bool MoreEverydayThanRaw(const std::string& converted, const std::string& raw) {
  const GbkCharacters as = CountGbk(raw);
  if (!as.wellFormed) return true;
  const GbkCharacters other = CountGbk(converted);
  if (!other.wellFormed || other.total == 0) return false;
  return other.uncommon * as.total < as.uncommon * other.total;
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

DecodedText DecodeAsGbk(std::string bytes, const GbkConversion& convert) {
  const DetectedEncoding detected = DetectEncoding(bytes);
  DecodedText result;
  if (detected.encoding == TextEncoding::Gbk) {
    result.gbk = std::move(bytes);
    return result;
  }
  std::string converted;
  const bool intact = convert(detected.encoding, bytes.substr(detected.bomLength), &converted);
  if (detected.evidence == EncodingEvidence::ByteOrderMark) {
    // The file says what it is: a character GBK lacks is the one loss.
    result = {std::move(converted), detected.encoding, intact};
    return result;
  }
  // A guess stands only where it keeps every character and reads better
  // than the bytes as they are; in doubt they are GBK, and kept unchanged.
  const bool better =
      detected.encoding != TextEncoding::Utf8 || MoreEverydayThanRaw(converted, bytes);
  if (intact && better) {
    result = {std::move(converted), detected.encoding, true};
    return result;
  }
  result.gbk = std::move(bytes);
  return result;
}

}  // namespace ocx
