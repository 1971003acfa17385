// Letters and pieces of names, shared by the halves of the name composer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "naming/name_composer.h"
#include "typemodel/name_roles.h"

namespace ocx::name_text {

// Function words say nothing on their own.
inline bool IsFunctionWord(WordClass kind) {
  return kind != WordClass::Noun && kind != WordClass::Verb && kind != WordClass::Adjective &&
         kind != WordClass::Postfix && kind != WordClass::Trailing;
}

inline bool IsPrefix(WordClass kind) {
  return kind == WordClass::TypePrefix || kind == WordClass::Vendor;
}

}  // namespace ocx::name_text
