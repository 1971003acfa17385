// GBK <-> UTF-16 through code page 936 explicitly, so the program shows and
// writes the same bytes whatever the system's ANSI code page is.
#pragma once

#include <windows.h>

#include <string>

namespace ocx {

inline std::wstring Widen(const std::string& text) {
  if (text.empty()) return std::wstring();
  int n = MultiByteToWideChar(936, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(936, 0, text.data(), static_cast<int>(text.size()), &wide[0], n);
  return wide;
}

inline std::string Narrow(const wchar_t* text, int length) {
  if (text == nullptr || length == 0) return std::string();
  // Type information is mostly plain ASCII, which code page 936 keeps as it
  // is: copied without asking the conversion twice.
  if (length > 0) {
    std::string ascii(static_cast<std::size_t>(length), '\0');
    int i = 0;
    while (i < length && text[i] < 0x80) {
      ascii[static_cast<std::size_t>(i)] = static_cast<char>(text[i]);
      ++i;
    }
    if (i == length) return ascii;
  }
  int n = WideCharToMultiByte(936, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(936, 0, text, length, &narrow[0], n, nullptr, nullptr);
  return narrow;
}

inline std::string Narrow(const std::wstring& text) {
  return Narrow(text.data(), static_cast<int>(text.size()));
}

inline std::string Narrow(const wchar_t* text) {
  return text ? Narrow(text, static_cast<int>(wcslen(text))) : std::string();
}

}  // namespace ocx
