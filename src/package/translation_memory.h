// Translations remembered across controls: three parallel lists, keys
// unique, in insertion order.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace ocx {

struct TranslationMemory {
  std::vector<std::string> keys;
  std::vector<std::string> names;
  std::vector<std::string> descriptions;
};

}  // namespace ocx
