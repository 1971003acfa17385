// Which encoding a text file's bytes are in. The program's files are GBK;
// an editor may have saved one as UTF-8 or UTF-16, and short GBK texts are
// often valid UTF-8 as well, so another reading is taken only where the
// file says so or where GBK makes no sense of it and the other reading does.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "base/text_encoding.h"

namespace ocx {

// Why a reading other than GBK was chosen.
enum class EncodingEvidence { None, ByteOrderMark, Pattern };

struct DetectedEncoding {
  TextEncoding encoding = TextEncoding::Gbk;
  std::size_t bomLength = 0;  // bytes of byte-order mark to skip
  EncodingEvidence evidence = EncodingEvidence::None;
};

// The reading the bytes themselves suggest: a byte-order mark (FF FE,
// FE FF, EF BB BF) decides; without one, UTF-16 whose ASCII characters
// give the zero bytes of one byte order only, or UTF-8 whose characters
// beyond ASCII are almost all Chinese text from three-byte sequences (GBK
// text that happens to be valid UTF-8 reads as Latin, Greek, Cyrillic,
// Hebrew or combining marks instead); anything else is GBK.
DetectedEncoding DetectEncoding(const std::string& bytes);

// True when `bytes` is well-formed UTF-8 (no overlong forms, surrogates or
// values past U+10FFFF).
bool IsValidUtf8(const std::string& bytes);

// Turns text in an encoding (without its mark) into GBK; false when a
// character was lost or the input was malformed.
using GbkConversion = std::function<bool(TextEncoding, const std::string&, std::string*)>;

struct DecodedText {
  std::string gbk;
  TextEncoding encoding = TextEncoding::Gbk;
  bool intact = true;  // false: a marked file held characters GBK lacks ('?' now)
};

// The file's text as GBK. A reading without a mark is kept only when its
// conversion loses nothing and its characters are more everyday Chinese
// than the GBK reading's; else the bytes are GBK, as they stand.
DecodedText DecodeAsGbk(std::string bytes, const GbkConversion& convert);

}  // namespace ocx
