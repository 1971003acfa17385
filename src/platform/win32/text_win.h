// GBK <-> UTF-16 through code page 936 explicitly, so the program shows and
// writes the same bytes whatever the system's ANSI code page is.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ocx {

inline std::wstring Widen(const std::string& text) {
  if (text.empty()) return std::wstring();
  int n = MultiByteToWideChar(936, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(936, 0, text.data(), static_cast<int>(text.size()), &wide[0], n);
  return wide;
}

// Converts into `out`, whose room is reused: a caller that converts many
// texts into the same string allocates only when one is longer than before.
inline void NarrowInto(const wchar_t* text, int length, std::string& out) {
  if (text == nullptr || length == 0) {
    out.clear();
    return;
  }
  // Type information is mostly plain ASCII, which code page 936 keeps as it
  // is: copied without asking the conversion twice, a short text through
  // the stack so that the string is written once.
  if (length > 0) {
    char shortText[256];
    const bool fits = length <= static_cast<int>(sizeof shortText);
    if (!fits) out.resize(static_cast<std::size_t>(length));
    char* bytes = fits ? shortText : &out[0];
    const wchar_t* from = text;
    const wchar_t* const end = text + length;
    while (from != end && *from < 0x80) *bytes++ = static_cast<char>(*from++);
    if (from == end) {
      if (fits) out.assign(shortText, static_cast<std::size_t>(length));
      return;
    }
  }
  int n = WideCharToMultiByte(936, 0, text, length, nullptr, 0, nullptr, nullptr);
  out.resize(static_cast<std::size_t>(n > 0 ? n : 0));
  if (n > 0) WideCharToMultiByte(936, 0, text, length, &out[0], n, nullptr, nullptr);
}

inline std::string Narrow(const wchar_t* text, int length) {
  std::string narrow;
  NarrowInto(text, length, narrow);
  return narrow;
}

inline std::string Narrow(const std::wstring& text) {
  return Narrow(text.data(), static_cast<int>(text.size()));
}

inline std::string Narrow(const wchar_t* text) {
  return text ? Narrow(text, static_cast<int>(wcslen(text))) : std::string();
}

// The characters of `text` that Narrow turns into "?" (code page 936 has no
// form for them, or only a look-alike), as code points, in order.
inline std::vector<std::uint32_t> CharactersNarrowLoses(const wchar_t* text, int length) {
  std::vector<std::uint32_t> lost;
  for (int i = 0; i < length; ++i) {
    if (text[i] < 0x80) continue;
    const bool pair = i + 1 < length && text[i] >= 0xD800 && text[i] <= 0xDBFF &&
                      text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    const int units = pair ? 2 : 1;
    char bytes[8];
    BOOL usedDefault = FALSE;
    const int n = WideCharToMultiByte(936, WC_NO_BEST_FIT_CHARS, text + i, units, bytes,
                                      sizeof bytes, nullptr, &usedDefault);
    if (n <= 0 || usedDefault) {
      lost.push_back(pair ? 0x10000u + ((static_cast<std::uint32_t>(text[i]) - 0xD800u) << 10) +
                                (static_cast<std::uint32_t>(text[i + 1]) - 0xDC00u)
                          : static_cast<std::uint32_t>(text[i]));
    }
    i += units - 1;
  }
  return lost;
}

}  // namespace ocx
