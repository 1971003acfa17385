// What the host will trip on or the user will regret in the names and
// descriptions about to be saved. Each finding is a warning: the list is
// shown, the save is never refused.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "typemodel/translation_table.h"

namespace ocx {

enum class NameIssue {
  SameName,            // two members of one kind, two constants of one enumeration,
                       // two parameters of one member
  Space,               // a blank inside the name
  Punctuation,         // an ASCII punctuation character
  LeadingDigit,        // the name begins with a digit
  LostCharacters,      // typed with characters GBK cannot hold: saved as "?"
  EnglishDescription,  // the description is still the English documentation
  MarkerLine,          // a description line begins with "@@" or "##"
};

// A LostText or NameCheck with this row is about the component itself (its
// name and description on step two), not a row of the table.
constexpr int kComponentRow = -1;

// A text typed into a row's name or description that held characters code
// page 936 lacks; the window reports them, the document only holds the "?".
struct LostText {
  MemberKind kind;
  int row;
  bool description;                 // false: the name
  std::vector<std::uint32_t> lost;  // the characters, as code points
};

struct NameCheck {
  NameIssue issue;
  MemberKind kind;
  int row;                     // the row the finding is about
  int sameAs = -1;             // SameName: the first row of the same group with that name
  bool inDescription = false;  // about the description, not the name
  std::string text;            // the line the user reads
};

// The findings of the component first, then of the rows in table order
// (constants, properties, events, methods), for rows the package hands to
// the host: switched on, and for a parameter its member switched on too.
std::vector<NameCheck> CheckNames(const Document& document, const std::vector<LostText>& lost = {});

// "U+20BB7" for one code point, "U+20BB7 等 3 个字符" for more.
std::string LostCharactersText(const std::vector<std::uint32_t>& lost);

// The line shown beside the edits while the user types characters GBK
// lacks into a name or description; empty when neither lost any.
std::string TypingWarning(const std::vector<std::uint32_t>& name,
                          const std::vector<std::uint32_t>& description);

}  // namespace ocx
