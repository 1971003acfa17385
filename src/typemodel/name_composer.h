// Composing a Chinese name for an English member, parameter or constant name
// from word tables: the name is split into words (camel case, underscores,
// digits, runs of lower-case letters cut into known words), set phrases are
// taken whole, and the words are put in Chinese order (prepositional phrases
// before the verb, 之前/之后 after it, 是否 for predicates). The starter
// glossary's generator and the loader use this same code, so a name composed
// while loading reads like the shipped ones.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ocx {

// The word tables' file name, in the program's folder beside the glossary.
inline constexpr const char kGlossaryWordsFileName[] = "glossary-words.txt";

// What a name names: parameters may carry a type prefix (pbstrName, lFlags)
// that is no part of their meaning.
enum class NameRole { Member, Parameter, Constant };

// How a word behaves when the words are put in Chinese order.
enum class WordClass : char {
  Noun = 'n',         // stays where it stands
  Adjective = 'a',    // a state: "Is ... Visible" puts 是否 before it
  Preposition = 'p',  // by, from, for, with: its phrase goes before the rest
  Following = 'f',    // to, into, as: its phrase stays after the rest
  Genitive = 'g',     // of: "number of items" puts the items first
  Time = 't',         // before, after: first word of an event, said after its verb
  Question = 'q',     // is, has, can: the name asks a yes/no question
  EventMark = 'e',    // on: first word of an event, dropped
  Postfix = 'm',      // max, min after a noun: said before it (最大值)
  TypePrefix = 'h',   // a parameter's type prefix: dropped
  Vendor = 'v',       // a maker's or version's prefix (ms, webkit, ie9_): dropped
};

struct ComposerWord {
  std::string english;  // lower case; a phrase's words joined by spaces
  std::string chinese;  // the table's bytes (GBK in the shipped file)
  WordClass kind = WordClass::Noun;
  std::string leading;  // what the word says as a name's first word, when that differs
};

class NameComposer {
 public:
  // Reads "english<TAB>chinese[<TAB>class[<TAB>leading form]]" lines; '#'
  // starts a comment line, a phrase's words are separated by spaces. Lines
  // that do not parse are skipped; false when no word was read.
  bool Load(std::string_view tables);
  bool Empty() const { return words_.empty(); }

  // The Chinese name of `name`, or false when one of its words is unknown,
  // it is nothing but function words or it would have no Chinese in it. `words` receives the
  // English words and phrases it was made of (digits as they stand), when given.
  bool Compose(std::string_view name, NameRole role, std::string* chinese,
               std::vector<std::string>* words = nullptr) const;

  // The pieces of `name` that are no word and cannot be cut into words,
  // lower case: what the tables still lack to compose it; `known` receives
  // the words it has that the tables know, when given.
  std::vector<std::string> UnknownPieces(std::string_view name, NameRole role,
                                         std::vector<std::string>* known = nullptr) const;

 private:
  struct Unit {
    const ComposerWord* word;  // null for a digit run
    std::string digits;
  };
  bool Split(std::string_view name, NameRole role, std::vector<Unit>* units,
             std::vector<std::string>* unknown = nullptr) const;
  bool Cut(const std::string& piece, std::vector<const ComposerWord*>* out) const;
  void JoinPhrases(std::vector<Unit>* units) const;
  bool Arrange(const Unit* begin, const Unit* end, std::string* out) const;
  const ComposerWord* Find(const std::string& english) const;

  std::unordered_map<std::string, ComposerWord> words_;  // words and phrases by English
  std::unordered_map<std::string, WordClass> prefixes_;  // pbstr, l, dw; ms, ie ...
  std::size_t longestPhrase_ = 1;                        // in words
  std::size_t longestWord_ = 0;                          // in letters
};

// How many leading bytes the constants of one enumeration share as a prefix
// (dsoBorderNone, dsoBorderFlat -> "dsoBorder"; TASK_TRIGGER_DAILY ->
// "TASK_TRIGGER_"): the longest run of whole leading words they all have,
// leaving each at least one word that begins with a letter; for a lone
// constant only a lower-case run before its first capital.
std::size_t SharedConstantPrefix(const std::vector<std::string>& names);

}  // namespace ocx
