// The composer's words: reading the tables, finding and making words, and
// splitting a name into them.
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

const ComposerWord* NameComposer::Found(std::string_view english, std::int32_t at) const {
  if (at >= 0 && letters_[at].word) return letters_[at].word;
  // A plural the tables lack says what its singular says (voices, entries).
  const std::size_t n = english.size();
  if (n < 4 || english[n - 1] != 's') return nullptr;
  // Where the walk stands before each of the last four letters.
  std::int32_t before[4] = {-1, -1, -1, -1};
  at = 0;
  for (std::size_t i = 0; i < n && at >= 0; ++i) {
    if (i + 4 >= n) before[i + 4 - n] = at;
    at = Step(at, english[i]);
  }
  const std::int32_t singulars[] = {
      before[3],                                                          // voices -> voice
      english[n - 2] == 'e' ? before[2] : -1,                             // boxes -> box
      english.compare(n - 3, 3, "ies") == 0 ? Step(before[1], 'y') : -1,  // entries -> entry
  };
  for (std::int32_t singular : singulars) {
    if (singular < 0) continue;
    const ComposerWord* word = letters_[singular].word;
    if (word && word->kind == WordClass::Noun) return word;
  }
  return nullptr;
}

// A word the tables lack made of one they have: a verb's past (queued:
// 已排队, said 排队 before a noun), a verb done again (reopen: 重新打开), a
// verb undone (unregister: 取消注册) or a state not reached (unchecked: 未选中).
const ComposerWord* NameComposer::Derive(const std::string& english) const {
  const std::size_t n = english.size();
  if (n < 5) return nullptr;
  // Most pieces have no affix at all: they are not looked up.
  const std::string_view text = english;
  if (!(!past_.empty() && text.substr(n - 2) == "ed") &&
      !(!again_.empty() && text.substr(0, 2) == "re") &&
      !(!undo_.empty() && text.substr(0, 2) == "un"))
    return nullptr;
  auto made = derived_.find(english);
  if (made != derived_.end()) return &made->second;
  auto verb = [this](std::string_view stem) -> const ComposerWord* {
    const std::int32_t at = Walk(0, stem);
    const ComposerWord* word = at >= 0 ? letters_[at].word : nullptr;
    return word && (word->kind == WordClass::Verb || word->kind == WordClass::Noun) ? word
                                                                                    : nullptr;
  };
  ComposerWord word;
  if (!past_.empty() && text.substr(n - 2) == "ed") {
    const ComposerWord* stem = verb(text.substr(0, n - 2));                       // opened
    if (!stem) stem = verb(text.substr(0, n - 1));                                // queued
    if (!stem && text[n - 3] == text[n - 4]) stem = verb(text.substr(0, n - 3));  // stopped
    if (stem && stem->kind == WordClass::Verb) {
      word.kind = WordClass::Adjective;
      word.chinese = past_ + stem->chinese;
      word.leading = stem->chinese;
    }
  }
  if (word.chinese.empty() && !again_.empty() && text.substr(0, 2) == "re") {
    const ComposerWord* stem = verb(text.substr(2));
    if (stem && stem->kind == WordClass::Verb) {
      word.kind = WordClass::Verb;
      word.chinese = again_ + stem->chinese;
    }
  }
  if (word.chinese.empty() && !undo_.empty() && text.substr(0, 2) == "un") {
    const std::int32_t at = Walk(0, text.substr(2));
    const ComposerWord* stem = at >= 0 ? letters_[at].word : nullptr;
    if (stem && stem->kind == WordClass::Verb) {
      word.kind = WordClass::Verb;
      word.chinese = undo_ + stem->chinese;
    } else if (stem && stem->kind == WordClass::Adjective && !stem->leading.empty() &&
               !undone_.empty()) {
      word.kind = WordClass::Adjective;
      word.chinese = undone_ + stem->leading;
    }
  }
  if (word.chinese.empty()) return nullptr;
  word.english = english;
  word.letter = Walk(0, english);
  word.piece = PieceOf(english);
  return &derived_.emplace(english, std::move(word)).first->second;
}

// The fewest words of two letters or more that make up `piece`; of equal
// cuts the one with the longest first word.
bool NameComposer::Cut(const std::string& piece, std::vector<const ComposerWord*>* out) const {
  const std::size_t n = piece.size();
  // Most pieces that are no word do not even begin with one.
  bool begins = false;
  for (std::int32_t at = Step(0, piece[0]), i = 1; at >= 0 && !begins && i < static_cast<int>(n);
       ++i) {
    at = Step(at, piece[static_cast<std::size_t>(i)]);
    begins = at >= 0 && letters_[at].word;
  }
  if (!begins) return false;
  Scratch& s = scratch_;
  // Only `found` needs clearing: the others are read where it is set.
  if (s.count.size() < n + 1) {
    s.count.resize(n + 1);
    s.next.resize(n + 1);
    s.first.resize(n + 1);
  }
  s.found.assign(n + 1, 0);
  s.found[n] = 1;
  s.count[n] = 0;
  for (std::size_t i = n; i-- > 0;) {
    std::int32_t at = Step(0, piece[i]);
    for (std::size_t j = i + 2; j <= n && at >= 0; ++j) {
      at = Step(at, piece[j - 1]);
      if (at < 0) break;  // no word begins so
      const ComposerWord* word = letters_[at].word;
      // A two-letter word is cut off only as the on, is or to a piece begins
      // with (on|mouse|over, not in|active, app|end|child or process|or):
      // elsewhere it matches by chance.
      if (j - i == 2 &&
          !(i == 0 && word &&
            (word->kind == WordClass::EventMark || word->kind == WordClass::Question ||
             word->kind == WordClass::Following)))
        continue;
      if (!word || !s.found[j] || (s.found[i] && s.count[j] + 1 > s.count[i])) continue;
      s.found[i] = 1;
      s.count[i] = s.count[j] + 1;
      s.next[i] = j;
      s.first[i] = word;
    }
  }
  if (!s.found[0]) return false;
  for (std::size_t i = 0; i < n; i = s.next[i]) out->push_back(s.first[i]);
  return true;
}

bool NameComposer::Split(std::string_view name, NameRole role, std::vector<Unit>* units,
                         std::vector<std::string>* unknown) const {
  units->clear();
  std::vector<const ComposerWord*>& cut = scratch_.cut;
  std::vector<Token>& tokens = scratch_.tokens;
  Tokens(name, &tokens);
  for (std::size_t t = 0; t < tokens.size(); ++t) {
    const std::string_view text = name.substr(tokens[t].begin, tokens[t].end - tokens[t].begin);
    if (IsDigit(text[0])) {
      units->push_back({nullptr, text});
      continue;
    }
    // A capital letter with digits right after it is a code (X500), not a word.
    if (text.size() == 1 && IsUpper(text[0]) && t + 1 < tokens.size() &&
        tokens[t + 1].begin == tokens[t].end && IsDigit(name[tokens[t + 1].begin])) {
      units->push_back(
          {nullptr, name.substr(tokens[t].begin, tokens[t + 1].end - tokens[t].begin)});
      ++t;
      continue;
    }
    // The system's name before another word (WindowsPrinter) stays Latin;
    // at the end it is the plural (CascadeWindows: 窗口).
    if (text == "Windows" && t + 1 < tokens.size() && !IsDigit(name[tokens[t + 1].begin])) {
      units->push_back({nullptr, text});
      continue;
    }
    // An interface's I before its name (pIElement) says nothing.
    if (text == "I" && t + 1 < tokens.size() && IsUpper(name[tokens[t + 1].begin])) continue;
    std::string& lower = scratch_.lower;
    LowerInto(text, &lower);
    // A maker's prefix is a lower-case first piece, with the version digits
    // after it (msTransform, ie9_appendChild).
    // The piece is walked down the letter tree once, for all that follows.
    const std::int32_t walked = Walk(0, lower);
    const std::int32_t at = t == 0 && tokens.size() > 1 && IsLower(text[0]) ? walked : -1;
    const WordClass prefix = at >= 0 ? letters_[at].prefix : WordClass::Noun;
    if (prefix == WordClass::Vendor) {
      const std::size_t skip = IsDigit(name[tokens[1].begin]) ? 2 : 1;
      if (skip < tokens.size()) {
        t += skip - 1;
        continue;
      }
    }
    // A parameter's type prefix is a lower-case first piece before a capital
    // (pbstrName, lFlags), unless the two pieces make one word (hWnd).
    if (role == NameRole::Parameter && prefix == WordClass::TypePrefix &&
        IsUpper(name[tokens[1].begin])) {
      const std::string_view next = name.substr(tokens[1].begin, tokens[1].end - tokens[1].begin);
      const ComposerWord* joined = Find(lower + LowerCase(next));
      if (!joined) continue;
      units->push_back({joined, {}});
      ++t;
      continue;
    }
    const ComposerWord* word = Found(lower, walked);
    if (word) {
      units->push_back({word, {}});
      continue;
    }
    // A piece that is no word may be one with the next (HResult, hWnd).
    if (t + 1 < tokens.size() && !IsDigit(name[tokens[t + 1].begin])) {
      std::int32_t joined = walked;
      for (std::size_t i = tokens[t + 1].begin; i < tokens[t + 1].end && joined >= 0; ++i)
        joined = Step(joined, IsUpper(name[i]) ? static_cast<char>(name[i] - 'A' + 'a') : name[i]);
      if (joined >= 0 && letters_[joined].word) {
        units->push_back({letters_[joined].word, {}});
        ++t;
        continue;
      }
    }
    if (const ComposerWord* derived = Derive(lower)) {
      units->push_back({derived, {}});
      continue;
    }
    cut.clear();
    if (!Cut(lower, &cut)) {
      if (!unknown) return false;
      unknown->push_back(lower);
      continue;
    }
    for (const ComposerWord* piece : cut) units->push_back({piece, {}});
  }
  if (unknown && !unknown->empty()) return false;
  JoinPhrases(units);
  return !units->empty();
}

std::vector<std::string> NameComposer::UnknownPieces(std::string_view name, NameRole role,
                                                     std::vector<std::string>* known) const {
  std::vector<Unit> units;
  std::vector<std::string> unknown;
  Split(name, role, &units, &unknown);
  if (known) {
    known->clear();
    for (const Unit& u : units)
      if (u.word) known->push_back(u.word->english);
  }
  return unknown;
}

// Neighbouring words that the tables know together, as a phrase or as one
// word written apart, become that entry, the longest run first.
void NameComposer::JoinPhrases(std::vector<Unit>* units) const {
  std::vector<Unit>& out = scratch_.joined;
  out.clear();
  const std::vector<Unit>& in = *units;
  // A lone word has nothing to join.
  if (in.size() < 2) return;
  for (std::size_t i = 0; i < in.size();) {
    const ComposerWord* best = nullptr;
    std::size_t bestEnd = i + 1;
    if (in[i].word) {
      std::int32_t place = in[i].word->startsPhrase ? PhraseStep(0, in[i].word->piece) : -1;
      bool phrase = place >= 0;
      std::int32_t letter = in[i].word->letter;
      bool compound = letter >= 0;
      // Grown a word at a time while some phrase or word still begins so.
      for (std::size_t j = i + 1; j < in.size() && in[j].word && (phrase || compound); ++j) {
        const std::string& next = in[j].word->english;
        const ComposerWord* whole = nullptr;  // a phrase beats a word written apart
        if (compound) {
          letter = Walk(letter, next);
          compound = letter >= 0;
          if (compound) whole = letters_[letter].word;
        }
        if (phrase) {
          place = PhraseStep(place, in[j].word->piece);
          phrase = place >= 0;
          if (phrase && phraseEnds_[static_cast<std::size_t>(place)])
            whole = phraseEnds_[static_cast<std::size_t>(place)];
        }
        if (whole) {
          best = whole;
          bestEnd = j + 1;
        }
      }
    }
    if (best)
      out.push_back({best, {}});
    else
      out.push_back(in[i]);
    i = bestEnd;
  }
  units->swap(out);
}

std::size_t SharedConstantPrefix(const std::vector<std::string>& names) {
  if (names.empty()) return 0;
  if (names.size() == 1) {
    const std::string& name = names[0];
    std::size_t i = 0;
    while (i < name.size() && IsLower(name[i])) ++i;
    return i > 0 && i < name.size() && IsUpper(name[i]) ? i : 0;
  }
  std::size_t common = names[0].size();
  for (const std::string& name : names) {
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
      everywhere = at < name.size() && (IsUpper(name[at]) || IsLower(name[at])) &&
                   std::any_of(pieces[k].begin(), pieces[k].end(),
                               [at](const Piece& piece) { return piece.begin == at; });
    }
    if (everywhere) return at;
  }
  return 0;
}

}  // namespace ocx
