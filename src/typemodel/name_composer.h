// Composing a Chinese name for an English member, parameter or constant name
// from word tables: the name is split into words (camel case, underscores,
// digits, runs of lower-case letters cut into known words), set phrases are
// taken whole, and the words are put in Chinese order (prepositional phrases
// before the verb, 之前/之后 after it, 是否 for predicates). The starter
// glossary's generator and the loader use this same code, so a name composed
// while loading reads like the shipped ones.
#pragma once

#include <cstddef>
#include <cstdint>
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
  Verb = 'd',         // a verb: "get Position Of Char" keeps it first (取字符位置)
  Adjective = 'a',    // a state: "Is ... Visible" puts 是否 before it
  Preposition = 'p',  // by, from, for, with: its phrase goes before the rest
  Following = 'f',    // to, into, as: its phrase stays after the rest
  Genitive = 'g',     // of: "number of items" puts the items first
  Time = 't',         // before, after: first word of an event, said after its verb
  Question = 'q',     // is, has, can: the name asks a yes/no question
  EventMark = 'e',    // on: first word of an event, dropped
  Postfix = 'm',      // max, min after a noun: said before it (最大值)
  Trailing = 'r',    // a last word that qualifies all before it: said first (固定区背景颜色)
  TypePrefix = 'h',  // a parameter's type prefix: dropped
  Vendor = 'v',      // a maker's or version's prefix (ms, webkit, ie9_): dropped
  Affix = 'x',       // -ed, re-, un-: makes words of known ones (reopen: 重新打开)
};

struct ComposerWord {
  std::string english;  // lower case; a phrase's words joined by spaces
  std::string chinese;  // the table's bytes (GBK in the shipped file)
  WordClass kind = WordClass::Noun;
  std::string leading;        // what the word says as a name's first word, when that differs
  bool startsPhrase = false;  // some phrase of the tables begins with this word
  bool unsure = false;        // "?": only one of its senses names it, never the word itself
  std::int32_t letter = -1;   // where the letter tree stands after its letters, -1 for none
  std::int32_t piece = -1;    // its number among the words phrases are made of, -1 for none
  std::int32_t senses = -1;   // its senses' place in the composer's list, -1 for none
};

// One sense of a word that has several, and what selects it (the table's
// fifth column, any one of its conditions): "map" a word of the name or of
// its scope, "<on" the word right before, ">line" the word right after,
// "<*" some word before, ">*" some word after, "^" the name's first word,
// "$" its last word,
// "=const" / "=param" / "=member" what the name names; "^+>buffer" (joined
// by +) all of them at once. The first sense selected wins; none selected,
// the word says its own Chinese. A sense whose Chinese is "-" says nothing.
struct WordSense {
  struct Condition {
    char how;  // 'w' anywhere, '<' before, '>' after, '^' first, '$' last, '=' the role
    std::string word;
    bool also = false;  // the next condition must hold as well
  };
  std::vector<Condition> when;
  ComposerWord word;
};

class NameComposer {
 public:
  // The letters and phrases point into the words: moved along, never copied.
  NameComposer() = default;
  NameComposer(NameComposer&&) = default;
  NameComposer& operator=(NameComposer&&) = default;
  NameComposer(const NameComposer&) = delete;
  NameComposer& operator=(const NameComposer&) = delete;

  // Reads "english<TAB>chinese[<TAB>class[<TAB>leading form]]" lines; '#'
  // starts a comment line, a phrase's words are separated by spaces. Lines
  // that do not parse are skipped; false when no word was read.
  bool Load(std::string_view tables);
  bool Empty() const { return words_.empty(); }

  // The Chinese name of `name`, or false when one of its words is unknown,
  // it is nothing but function words, it would have no Chinese in it or a
  // word of it has senses of which none is selected. `scope` is the text
  // around the name that may select a sense: the interface's or control's
  // name for a member or parameter, the enumeration's other constants for a
  // constant. `words` receives the English words and phrases it was made of
  // (digits as they stand), when given.
  bool Compose(std::string_view name, NameRole role, std::string* chinese,
               std::vector<std::string>* words = nullptr, std::string_view scope = {}) const;

  // Whether a sense of one of the words of `name` may be selected by its
  // scope: such a name is composed where its scope is known, never kept
  // in a list of names without one.
  bool DependsOnScope(std::string_view name, NameRole role) const;

  // The pieces of `name` that are no word and cannot be cut into words,
  // lower case: what the tables still lack to compose it; `known` receives
  // the words it has that the tables know, when given.
  std::vector<std::string> UnknownPieces(std::string_view name, NameRole role,
                                         std::vector<std::string>* known = nullptr) const;

 private:
  struct Unit {
    const ComposerWord* word;  // null for a digit run
    std::string_view digits;   // in the name being composed: units are copied freely
  };
  struct Token {
    std::size_t begin, end;
  };
  // Buffers reused from name to name: a load composes hundreds of names,
  // and allocating is what costs most. Not for use from two threads.
  struct Scratch {
    std::vector<Token> tokens;
    std::vector<Unit> units, joined;
    std::vector<const ComposerWord*> cut, first;
    std::vector<std::size_t> count, next;
    std::vector<char> found;
    std::string lower, out;
    std::vector<std::string> scope;  // the scope's words, lower case
    std::string scopeText;           // the scope they were read from
  };
  bool Split(std::string_view name, NameRole role, std::vector<Unit>* units,
             std::vector<std::string>* unknown = nullptr) const;
  bool Cut(const std::string& piece, std::vector<const ComposerWord*>* out) const;
  void JoinPhrases(std::vector<Unit>* units) const;
  bool Arrange(const Unit* begin, const Unit* end, std::string* out) const;
  // One for each class of function word: the words [begin, end) around the
  // one at `at`, begin when it leads.
  bool ArrangeAround(const Unit* begin, const Unit* at, const Unit* end, std::string* out) const;
  bool ArrangeEventMark(const Unit* begin, const Unit* at, const Unit* end, std::string* out) const;
  bool ArrangeTime(const Unit* begin, const Unit* at, const Unit* end, std::string* out) const;
  bool ArrangeQuestion(const Unit* begin, const Unit* at, const Unit* end, std::string* out) const;
  bool ArrangeGenitive(const Unit* begin, const Unit* at, const Unit* end, std::string* out) const;
  bool ArrangePreposition(const Unit* begin, const Unit* at, const Unit* end,
                          std::string* out) const;
  bool ArrangeFollowing(const Unit* begin, const Unit* at, const Unit* end, std::string* out) const;
  bool ArrangeQuery(const Unit* begin, const Unit* end, std::string* out) const;
  bool ArrangeWords(const Unit* begin, const Unit* end, std::string* out) const;
  // Each word with senses becomes the sense its neighbours, its role and
  // its scope select; false when one has none selected and no word of its own.
  bool ChooseSenses(std::vector<Unit>* units, NameRole role, std::string_view scope) const;
  bool Selects(const WordSense& sense, const std::vector<Unit>& units, std::size_t at,
               NameRole role) const;
  bool Holds(const WordSense::Condition& c, const std::vector<Unit>& units, std::size_t at,
             NameRole role) const;
  const ComposerWord* Find(std::string_view english) const {
    return Found(english, Walk(0, english));
  }
  // Find for a word already walked to `at`.
  const ComposerWord* Found(std::string_view english, std::int32_t at) const;
  const ComposerWord* Derive(const std::string& english) const;

  std::unordered_map<std::string, ComposerWord> words_;  // words and phrases by English
  std::vector<std::vector<WordSense>> senses_;           // each word's senses, in table order
  // The single words letter by letter (a to z), so that cutting a piece
  // and joining words written apart follow it without hashing.
  struct Letter {
    std::int32_t next[26] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                             -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    const ComposerWord* word = nullptr;
    WordClass prefix = WordClass::Noun;  // TypePrefix or Vendor when it is one
  };
  std::int32_t Insert(const std::string& english);
  std::vector<Letter> letters_;
  std::int32_t Step(std::int32_t at, char c) const {
    return at < 0 || c < 'a' || c > 'z' ? -1 : letters_[at].next[c - 'a'];
  }
  std::int32_t Walk(std::int32_t at, std::string_view text) const {
    for (char c : text)
      if ((at = Step(at, c)) < 0) break;
    return at;
  }
  // The same for phrases, whole word by whole word ("mouse", "mouse over"):
  // the words phrases are made of are numbered, and a step is a phrase's
  // place (0 before its first word) and the number of the word that follows.
  std::unordered_map<std::string, std::int32_t> pieces_;
  std::unordered_map<std::uint64_t, std::int32_t> phraseSteps_;
  std::vector<const ComposerWord*> phraseEnds_;  // the phrase that ends at each place, if any
  std::int32_t PieceOf(const std::string& english) const {
    auto at = pieces_.find(english);
    return at == pieces_.end() ? -1 : at->second;
  }
  std::int32_t PhraseStep(std::int32_t at, std::int32_t piece) const {
    if (at < 0 || piece < 0) return -1;
    auto next =
        phraseSteps_.find(static_cast<std::uint64_t>(at) << 32 | static_cast<std::uint32_t>(piece));
    return next == phraseSteps_.end() ? -1 : next->second;
  }
  const ComposerWord* is_ = nullptr;          // 是否, for "query ... Enabled"
  std::string past_, again_, undo_, undone_;  // the affixes' Chinese: 已, 重新, 取消, 未
  // Words made by an affix, kept once made (the rows point at them).
  mutable std::unordered_map<std::string, ComposerWord> derived_;
  mutable Scratch scratch_;
};

// How many leading bytes the constants of one enumeration share as a prefix
// (dsoBorderNone, dsoBorderFlat -> "dsoBorder"; TASK_TRIGGER_DAILY ->
// "TASK_TRIGGER_"): the longest run of whole leading words they all have,
// leaving each at least one word that begins with a letter; for a lone
// constant only a lower-case run before its first capital.
std::size_t SharedConstantPrefix(const std::vector<std::string>& names);

// The scope a constant is composed in: its enumeration's constants, one
// text for all of them (the composer reads it once for the lot).
std::string ConstantScope(const std::vector<std::string>& names);

}  // namespace ocx
