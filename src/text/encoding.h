// Which encoding a text file's bytes are in: the program reads GBK, but
// files written by other editors may be UTF-8 or UTF-16.
#pragma once

#include <cstddef>
#include <string>

#include "base/text_encoding.h"

namespace ocx {

struct DetectedEncoding {
  TextEncoding encoding = TextEncoding::Gbk;
  std::size_t bomLength = 0;  // bytes of byte-order mark to skip
};

// A UTF-16 (FF FE, FE FF) or UTF-8 (EF BB BF) byte-order mark decides; else
// bytes that are well-formed UTF-8 with at least one multi-byte sequence are
// UTF-8 (GBK text with Chinese in it practically never is); else GBK.
DetectedEncoding DetectEncoding(const std::string& bytes);

// True when `bytes` is well-formed UTF-8 (no overlong forms, surrogates or
// values past U+10FFFF).
bool IsValidUtf8(const std::string& bytes);

}  // namespace ocx
