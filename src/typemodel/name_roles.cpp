/*
 * Treats an enumeration's constants as one group: compares their bytes, then backs up to a word
 * start given by Tokens to measure the prefix, and separately joins them into one text.
 */
#include "typemodel/name_roles.h"

#include <algorithm>

namespace ocx {

using namespace name_text;

std::size_t SharedConstantPrefix(const std::vector<std::string>& names) {
  if (names.empty()) return 0;
  if (names.size() == 1) {
    const std::string& name = names[0];
    std::size_t i = 0;
    while (i < name.size() && IsLower(name[i])) ++i;
    // "dsoBorder" alone gives 3; "visible" gives 0, since cutting it would leave nothing.
    return i > 0 && i < name.size() && IsUpper(name[i]) ? i : 0;
  }
  std::size_t common = names[0].size();
  for (const std::string& name : names) {
    // `common` only shrinks from the first name's length, so `names[0][i]` stays in range.
    std::size_t i = 0;
    while (i < common && i < name.size() && name[i] == names[0][i]) ++i;
    common = i;
  }
  // Where each name's words start.
  struct Piece {
    std::size_t begin, end;
  };
  std::vector<std::vector<Piece>> pieces(names.size());
  for (std::size_t k = 0; k < names.size(); ++k) Tokens(names[k], &pieces[k]);
  // The last place up to `common` where every name starts a word that
  // begins with a letter.
  for (std::size_t at = common; at > 0; --at) {
    bool everywhere = true;
    for (std::size_t k = 0; k < names.size() && everywhere; ++k) {
      const std::string& name = names[k];
      // With "dsoBorder" and "dsoBorderFlat", 9 fails because the first name ends there, so the
      // result is 3.
      everywhere = at < name.size() && (IsUpper(name[at]) || IsLower(name[at])) &&
                   std::any_of(pieces[k].begin(), pieces[k].end(),
                               [at](const Piece& piece) { return piece.begin == at; });
    }
    if (everywhere) return at;
  }
  return 0;
}

std::string ConstantScope(const std::vector<std::string>& names) {
  std::string scope;
  // Without the space, "fmtA" and "fmtB" would run together and Tokens would read "Afmt".
  for (const std::string& name : names) scope.append(scope.empty() ? "" : " ").append(name);
  return scope;
}

}  // namespace ocx
