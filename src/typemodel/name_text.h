// Letters and pieces of names, shared by the halves of the name composer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "typemodel/name_composer.h"

namespace ocx::name_text {

inline bool IsUpper(char c) {
  return c >= 'A' && c <= 'Z';
}
inline bool IsLower(char c) {
  return c >= 'a' && c <= 'z';
}
inline bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

inline void LowerInto(std::string_view text, std::string* out) {
  out->assign(text.data(), text.size());
  for (char& c : *out)
    if (IsUpper(c)) c = static_cast<char>(c - 'A' + 'a');
}

inline std::string LowerCase(std::string_view text) {
  std::string out;
  LowerInto(text, &out);
  return out;
}

// Pieces of a name: letter runs by case, digit runs; everything else (the
// underscores) separates. A capital run followed by a small letter gives
// its last capital to the next piece (HTMLElement -> HTML Element).
template <class Token>
void Tokens(std::string_view name, std::vector<Token>* tokens) {
  std::vector<Token>& out = *tokens;
  out.clear();
  std::size_t i = 0;
  const std::size_t n = name.size();
  while (i < n) {
    std::size_t j = i;
    if (IsDigit(name[i])) {
      while (j < n && IsDigit(name[j])) ++j;
    } else if (IsUpper(name[i])) {
      while (j < n && IsUpper(name[j])) ++j;
      if (j < n && IsLower(name[j])) {
        if (j - i > 1) {
          --j;
        } else {
          while (j < n && IsLower(name[j])) ++j;
        }
      }
    } else if (IsLower(name[i])) {
      while (j < n && IsLower(name[j])) ++j;
    } else {
      ++i;
      continue;
    }
    out.push_back({i, j});
    i = j;
  }
}

// Function words say nothing on their own.
inline bool IsFunctionWord(WordClass kind) {
  return kind != WordClass::Noun && kind != WordClass::Verb && kind != WordClass::Adjective &&
         kind != WordClass::Postfix && kind != WordClass::Trailing;
}

inline bool IsPrefix(WordClass kind) {
  return kind == WordClass::TypePrefix || kind == WordClass::Vendor;
}

}  // namespace ocx::name_text
