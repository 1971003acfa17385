// The composer's words: finding and making words, and splitting a name
// into them.
#include <algorithm>

#include "typemodel/name_composer.h"
#include "typemodel/name_text.h"

namespace ocx {

using namespace name_text;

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
