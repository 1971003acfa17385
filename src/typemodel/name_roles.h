// What the loader knows of names before anyone names them: what a name
// names, how its letters fall into pieces, and what the constants of one
// enumeration share. The composer builds on these; the loader needs them to
// ask for a name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ocx {

// What a name names: parameters may carry a type prefix (pbstrName, lFlags)
// that is no part of their meaning.
enum class NameRole { Member, Parameter, Constant };

// How many leading bytes the constants of one enumeration share as a prefix
// (dsoBorderNone, dsoBorderFlat -> "dsoBorder"; TASK_TRIGGER_DAILY ->
// "TASK_TRIGGER_"): the longest run of whole leading words they all have,
// leaving each at least one word that begins with a letter; for a lone
// constant only a lower-case run before its first capital.
std::size_t SharedConstantPrefix(const std::vector<std::string>& names);

// The scope a constant is composed in: its enumeration's constants, one
// text for all of them (the composer reads it once for the lot).
std::string ConstantScope(const std::vector<std::string>& names);

namespace name_text {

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

}  // namespace name_text

}  // namespace ocx
