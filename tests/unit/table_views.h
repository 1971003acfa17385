// The rows of a table kind column by column, for comparing with expectations.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "typemodel/translation_table.h"

namespace ocx {

// Copies the keys in row order, so index i means the same row in all four views. emplace_back also
// accepts a key type that turns into a std::string just by explicit conversion.
inline std::vector<std::string> KeysOf(const TranslationKind& rows) {
  std::vector<std::string> out;
  for (const TableRow& row : rows) out.emplace_back(row.key);
  return out;
}
inline std::vector<std::string> NamesOf(const TranslationKind& rows) {
  std::vector<std::string> out;
  for (const TableRow& row : rows) out.push_back(row.name);
  return out;
}
inline std::vector<std::string> DescriptionsOf(const TranslationKind& rows) {
  std::vector<std::string> out;
  for (const TableRow& row : rows) out.push_back(row.description);
  return out;
}
// Copies, like the other views: later changes to the table don't show. An empty table gives an
// empty vector.
inline std::vector<std::int32_t> StatesOf(const TranslationKind& rows) {
  std::vector<std::int32_t> out;
  for (const TableRow& row : rows) out.push_back(row.state);
  return out;
}

}  // namespace ocx
