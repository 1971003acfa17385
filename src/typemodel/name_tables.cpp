// The composer's tables: reading the words, phrases and senses of
// "english<TAB>chinese<TAB>class<TAB>form<TAB>what selects this sense" lines
// into the words, the letter tree and the phrase steps.
#include <algorithm>

#include "typemodel/name_composer.h"
#include "typemodel/name_text.h"

namespace ocx {

using namespace name_text;

namespace {

// The line's tab-separated fields into `out`, reused from line to line: the
// tables have thousands of lines, and every program start reads them.
void Fields(std::string_view line, std::vector<std::string_view>& out) {
  out.clear();
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    out.push_back(line.substr(start, tab == std::string_view::npos ? line.npos : tab - start));
    if (tab == std::string_view::npos) return;
    start = tab + 1;
  }
}

std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\r')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// "map chart <on >line <* >* ^ $ ^+>buffer =const": what selects a sense.
bool ParseConditions(std::string_view text, std::vector<WordSense::Condition>* out) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of(" +", start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view item = text.substr(start, end - start);
    const bool also = end < text.size() && text[end] == '+';
    start = end + 1;
    if (item.empty()) {
      if (also) return false;
      continue;
    }
    char how = 'w';
    if (item[0] == '<' || item[0] == '>' || item[0] == '=' || item[0] == '^' || item[0] == '$') {
      how = item[0];
      item.remove_prefix(1);
    }
    if (item.empty() && how != '^' && how != '$') return false;
    out->push_back({how, LowerCase(item), also});
  }
  return !out->empty() && !out->back().also;
}

bool IsWordClass(char c) {
  return std::string_view("ndapfgtqemrhvx").find(c) != std::string_view::npos;
}

}  // namespace

std::int32_t NameComposer::Insert(const std::string& english) {
  if (!std::all_of(english.begin(), english.end(), IsLower)) return -1;
  std::int32_t at = 0;
  for (char c : english) {
    std::int32_t next = letters_[at].next[c - 'a'];
    if (next < 0) {
      next = static_cast<std::int32_t>(letters_.size());
      letters_[at].next[c - 'a'] = next;
      letters_.emplace_back();
    }
    at = next;
  }
  return at;
}

bool NameComposer::Load(std::string_view tables) {
  words_.clear();
  derived_.clear();
  past_.clear();
  again_.clear();
  undo_.clear();
  undone_.clear();
  pieces_.clear();
  phraseSteps_.clear();
  phraseEnds_.assign(1, nullptr);
  letters_.assign(1, Letter{});
  senses_.clear();
  std::vector<std::pair<std::string, WordClass>> prefixes;
  // Senses are kept apart until every word is read: they belong to the word
  // of their English, wherever it stands in the tables.
  std::vector<WordSense> senses;
  // One word a line at most: the map is sized once instead of rehashed as it grows.
  words_.reserve(static_cast<std::size_t>(std::count(tables.begin(), tables.end(), '\n')) + 1);
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (start < tables.size()) {
    std::size_t end = tables.find('\n', start);
    if (end == std::string_view::npos) end = tables.size();
    const std::string_view line = tables.substr(start, end - start);
    start = end + 1;
    if (line.empty() || line[0] == '#') continue;
    Fields(line, fields);
    if (fields.size() < 2) continue;
    ComposerWord word;
    word.english = LowerCase(TrimSpaces(fields[0]));
    word.chinese = std::string(TrimSpaces(fields[1]));
    const std::string_view kind = fields.size() > 2 ? TrimSpaces(fields[2]) : "";
    if (!kind.empty()) {
      if (kind.size() != 1 || !IsWordClass(kind[0])) continue;
      word.kind = static_cast<WordClass>(kind[0]);
    }
    if (fields.size() > 3) word.leading = std::string(TrimSpaces(fields[3]));
    // "?": the word says nothing of its own, only its senses do.
    word.unsure = word.chinese == "?";
    // Function words may say nothing themselves; so may a postfix word,
    // which then drops (view Arg -> 视图).
    if (word.english.empty() ||
        (word.chinese.empty() && !IsFunctionWord(word.kind) && word.kind != WordClass::Postfix))
      continue;
    if (word.kind == WordClass::Affix) {
      if (word.english == "-ed") past_ = word.chinese;
      if (word.english == "re-") again_ = word.chinese;
      if (word.english == "un-") {
        undo_ = word.chinese;
        undone_ = word.leading;
      }
      continue;
    }
    if (IsPrefix(word.kind)) {
      prefixes.emplace_back(word.english, word.kind);
      continue;
    }
    const std::string_view when = fields.size() > 4 ? TrimSpaces(fields[4]) : "";
    if (!when.empty()) {
      WordSense sense;
      if (!ParseConditions(when, &sense.when) || word.unsure) continue;
      // "-": here the word says nothing (color Black -> 黑色).
      if (word.chinese == "-") word.chinese.clear();
      sense.word = std::move(word);
      senses.push_back(std::move(sense));
      continue;
    }
    std::string key = word.english;
    words_.emplace(std::move(key), std::move(word));
  }
  for (WordSense& sense : senses) {
    auto base = words_.find(sense.word.english);
    if (base == words_.end()) continue;  // a sense of no word
    ComposerWord& word = base->second;
    if (word.senses < 0) {
      word.senses = static_cast<std::int32_t>(senses_.size());
      senses_.emplace_back();
    }
    senses_[static_cast<std::size_t>(word.senses)].push_back(std::move(sense));
  }
  // Each letter of a word is at most one step of the walk: reserved, the
  // steps are never copied as they grow.
  std::size_t letters = 1;
  for (const auto& [english, word] : words_) letters += english.size();
  for (const auto& [english, kind] : prefixes) letters += english.size();
  letters_.reserve(letters);
  for (auto& [english, word] : words_) {
    if (english.find(' ') != std::string::npos) {
      std::int32_t at = 0;
      for (std::size_t start = 0; start <= english.size();) {
        std::size_t space = english.find(' ', start);
        if (space == std::string::npos) space = english.size();
        const std::int32_t piece = pieces_
                                       .emplace(english.substr(start, space - start),
                                                static_cast<std::int32_t>(pieces_.size()))
                                       .first->second;
        const std::uint64_t step =
            static_cast<std::uint64_t>(at) << 32 | static_cast<std::uint32_t>(piece);
        auto next = phraseSteps_.find(step);
        if (next == phraseSteps_.end()) {
          next = phraseSteps_.emplace(step, static_cast<std::int32_t>(phraseEnds_.size())).first;
          phraseEnds_.push_back(nullptr);
        }
        at = next->second;
        start = space + 1;
      }
      phraseEnds_[static_cast<std::size_t>(at)] = &word;
      auto first = words_.find(english.substr(0, english.find(' ')));
      if (first != words_.end()) first->second.startsPhrase = true;
    } else if (const std::int32_t at = Insert(english); at >= 0) {
      letters_[at].word = &word;
      word.letter = at;
    }
  }
  for (auto& [english, word] : words_) word.piece = PieceOf(english);
  for (const auto& [english, kind] : prefixes)
    if (const std::int32_t at = Insert(english); at >= 0) letters_[at].prefix = kind;
  auto is = words_.find("is");
  is_ = is == words_.end() ? nullptr : &is->second;
  return !words_.empty();
}

}  // namespace ocx
