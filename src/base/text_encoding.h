// The encodings a text file may be in: the program reads GBK, but files
// written by other editors may be UTF-8 or UTF-16.
#pragma once

namespace ocx {

enum class TextEncoding { Gbk, Utf8, Utf16Le, Utf16Be };

}  // namespace ocx
