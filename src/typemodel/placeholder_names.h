// The names this program gives to parameters that the type information
// leaves unnamed: "参数" and the parameter's place. They say nothing of
// what a parameter means, so no name is looked up or remembered for them.
#pragma once

#include <cstddef>
#include <string_view>

namespace ocx {

// True for "参数" followed by one or more ASCII digits and nothing else.
inline bool IsPlaceholderParamName(std::string_view name) {
  constexpr std::string_view kParam = "参数";
  if (name.size() <= kParam.size() || name.substr(0, kParam.size()) != kParam) return false;
  for (char c : name.substr(kParam.size()))
    if (c < '0' || c > '9') return false;
  return true;
}

// True for the key of such a parameter's row ("type.member.参数N"); a
// member or a constant of that name ("type.参数1") is a name like any other.
// A byte below 0x40 is never part of a double-byte character, so the dots
// are found byte by byte.
inline bool IsPlaceholderParamKey(std::string_view key) {
  const std::size_t last = key.rfind('.');
  if (last == std::string_view::npos || last == 0) return false;
  if (key.rfind('.', last - 1) == std::string_view::npos) return false;
  return IsPlaceholderParamName(key.substr(last + 1));
}

}  // namespace ocx
