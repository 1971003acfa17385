// Which encoding a text file's bytes are in. The program's files are GBK;
// an editor may have saved one as UTF-8 or UTF-16, and short GBK texts are
// sometimes valid UTF-8 as well. The reading is decided by evidence in the
// bytes: a byte-order mark, the zero bytes of UTF-16, the program's own
// format lines, and which reading gives everyday text; never by whether
// every character has a GBK form. What GBK cannot hold becomes '?', and
// the count of such characters goes with the text.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "base/text_encoding.h"

namespace ocx {

// Why a reading other than GBK was chosen.
enum class EncodingEvidence { None, ByteOrderMark, Pattern };

struct DetectedEncoding {
  TextEncoding encoding = TextEncoding::Gbk;
  std::size_t bomLength = 0;  // bytes of byte-order mark to skip
  EncodingEvidence evidence = EncodingEvidence::None;
};

// The reading the bytes alone suggest: a byte-order mark (FF FE, FE FF,
// EF BB BF) decides; without one, UTF-16 whose ASCII characters give the
// zero bytes of one byte order only, then valid UTF-8 whose characters are
// more plausible text than the same bytes read as GBK (GBK text that happens
// to be valid UTF-8 reads as Latin letters, Hebrew, Cyrillic or combining
// marks, and as GBK as everyday Chinese); anything else is GBK.
DetectedEncoding DetectEncoding(const std::string& bytes);

// True when `bytes` is well-formed UTF-8 (no overlong forms, surrogates or
// values past U+10FFFF).
bool IsValidUtf8(const std::string& bytes);

// Turns text in an encoding (without its mark) into GBK, '?' for what GBK
// lacks; false when a character was lost or the input was malformed.
using GbkConversion = std::function<bool(TextEncoding, const std::string&, std::string*)>;

struct DecodedText {
  std::string gbk;
  TextEncoding encoding = TextEncoding::Gbk;
  // Characters the text could not hold, '?' now: characters GBK lacks,
  // malformed sequences and NUL bytes.
  std::size_t replaced = 0;
};

// The file's text as GBK. `formatLines` are line beginnings of the
// program's formats that are not ASCII: the reading (GBK or unmarked UTF-8)
// that finds more of them is taken; where they do not decide, the more
// plausible text. GBK bytes stand as they are, but for NUL bytes, which
// become '?' so that the text goes on past them.
DecodedText DecodeAsGbk(std::string bytes, const GbkConversion& convert,
                        const std::vector<std::string>& formatLines = {});

}  // namespace ocx
