#include "typemodel/name_composer.h"

#include <algorithm>

namespace ocx {

namespace {

bool IsUpper(char c) {
  return c >= 'A' && c <= 'Z';
}
bool IsLower(char c) {
  return c >= 'a' && c <= 'z';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string LowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (IsUpper(c)) c = static_cast<char>(c - 'A' + 'a');
  return out;
}

struct Token {
  std::size_t begin, end;
};

// Pieces of a name: letter runs by case, digit runs; everything else (the
// underscores) separates. A capital run followed by a small letter gives
// its last capital to the next piece (HTMLElement -> HTML Element).
std::vector<Token> Tokens(std::string_view name) {
  std::vector<Token> out;
  std::size_t i = 0;
  const std::size_t n = name.size();
  while (i < n) {
    std::size_t j = i;
    if (IsDigit(name[i])) {
      while (j < n && IsDigit(name[j])) ++j;
    } else if (IsUpper(name[i])) {
      while (j < n && IsUpper(name[j])) ++j;
      if (j < n && IsLower(name[j])) {
        if (j - i > 1) {
          --j;
        } else {
          while (j < n && IsLower(name[j])) ++j;
        }
      }
    } else if (IsLower(name[i])) {
      while (j < n && IsLower(name[j])) ++j;
    } else {
      ++i;
      continue;
    }
    out.push_back({i, j});
    i = j;
  }
  return out;
}

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    out.push_back(line.substr(start, tab == std::string_view::npos ? line.npos : tab - start));
    if (tab == std::string_view::npos) return out;
    start = tab + 1;
  }
}

std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\r')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

bool IsWordClass(char c) {
  return std::string_view("napfgtqemhv").find(c) != std::string_view::npos;
}

// Function words say nothing on their own.
bool IsFunctionWord(WordClass kind) {
  return kind != WordClass::Noun && kind != WordClass::Adjective && kind != WordClass::Postfix;
}

bool IsPrefix(WordClass kind) {
  return kind == WordClass::TypePrefix || kind == WordClass::Vendor;
}

}  // namespace

bool NameComposer::Load(std::string_view tables) {
  words_.clear();
  prefixes_.clear();
  longestPhrase_ = 1;
  longestWord_ = 0;
  std::size_t start = 0;
  while (start < tables.size()) {
    std::size_t end = tables.find('\n', start);
    if (end == std::string_view::npos) end = tables.size();
    const std::string_view line = tables.substr(start, end - start);
    start = end + 1;
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string_view> fields = Fields(line);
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
    if (word.english.empty() || (word.chinese.empty() && !IsFunctionWord(word.kind))) continue;
    if (IsPrefix(word.kind)) {
      prefixes_.emplace(word.english, word.kind);
      continue;
    }
    const std::size_t spaces =
        static_cast<std::size_t>(std::count(word.english.begin(), word.english.end(), ' '));
    longestPhrase_ = std::max(longestPhrase_, spaces + 1);
    if (spaces == 0) longestWord_ = std::max(longestWord_, word.english.size());
    std::string key = word.english;
    words_.emplace(std::move(key), std::move(word));
  }
  return !words_.empty();
}

const ComposerWord* NameComposer::Find(const std::string& english) const {
  auto it = words_.find(english);
  if (it != words_.end()) return &it->second;
  // A plural the tables lack says what its singular says (voices, entries).
  const std::size_t n = english.size();
  if (n < 4 || english[n - 1] != 's' || english.find(' ') != std::string::npos) return nullptr;
  const std::string singulars[] = {english.substr(0, n - 1), english.substr(0, n - 2),
                                   english.substr(0, n - 3) + "y"};
  for (std::size_t i = 0; i < 3; ++i) {
    if (i == 1 && english[n - 2] != 'e') break;
    if (i == 2 && english.compare(n - 3, 3, "ies") != 0) break;
    it = words_.find(singulars[i]);
    if (it != words_.end() && it->second.kind == WordClass::Noun) return &it->second;
  }
  return nullptr;
}

// The fewest words of two letters or more that make up `piece`; of equal
// cuts the one with the longest first word.
bool NameComposer::Cut(const std::string& piece, std::vector<const ComposerWord*>* out) const {
  const std::size_t n = piece.size();
  std::vector<std::size_t> count(n + 1, 0), next(n + 1, 0);
  std::vector<const ComposerWord*> first(n + 1, nullptr);
  std::vector<bool> found(n + 1, false);
  found[n] = true;
  std::string part;
  for (std::size_t i = n; i-- > 0;) {
    const std::size_t longest = std::min(n, i + longestWord_);
    for (std::size_t j = longest; j >= i + 2; --j) {
      if (!found[j] || (found[i] && count[j] + 1 >= count[i])) continue;
      part.assign(piece, i, j - i);
      const ComposerWord* word = Find(part);
      if (!word) continue;
      found[i] = true;
      count[i] = count[j] + 1;
      next[i] = j;
      first[i] = word;
    }
  }
  if (!found[0]) return false;
  for (std::size_t i = 0; i < n; i = next[i]) out->push_back(first[i]);
  return true;
}

bool NameComposer::Split(std::string_view name, NameRole role, std::vector<Unit>* units,
                         std::vector<std::string>* unknown) const {
  units->clear();
  std::vector<const ComposerWord*> cut;
  const std::vector<Token> tokens = Tokens(name);
  for (std::size_t t = 0; t < tokens.size(); ++t) {
    const std::string_view text = name.substr(tokens[t].begin, tokens[t].end - tokens[t].begin);
    if (IsDigit(text[0])) {
      units->push_back({nullptr, std::string(text)});
      continue;
    }
    const std::string lower = LowerCase(text);
    // A maker's prefix is a lower-case first piece, with the version digits
    // after it (msTransform, ie9_appendChild).
    auto prefix =
        t == 0 && tokens.size() > 1 && IsLower(text[0]) ? prefixes_.find(lower) : prefixes_.end();
    if (prefix != prefixes_.end() && prefix->second == WordClass::Vendor) {
      const std::size_t skip = IsDigit(name[tokens[1].begin]) ? 2 : 1;
      if (skip < tokens.size()) {
        t += skip - 1;
        continue;
      }
    }
    // A parameter's type prefix is a lower-case first piece before a capital
    // (pbstrName, lFlags), unless the two pieces make one word (hWnd).
    if (role == NameRole::Parameter && prefix != prefixes_.end() &&
        prefix->second == WordClass::TypePrefix && IsUpper(name[tokens[1].begin])) {
      const std::string_view next = name.substr(tokens[1].begin, tokens[1].end - tokens[1].begin);
      const ComposerWord* joined = Find(lower + LowerCase(next));
      if (!joined) continue;
      units->push_back({joined, {}});
      ++t;
      continue;
    }
    const ComposerWord* word = Find(lower);
    if (word) {
      units->push_back({word, {}});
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
  std::vector<Unit> out;
  std::string spaced, joined;
  for (std::size_t i = 0; i < units->size();) {
    const ComposerWord* best = nullptr;
    std::size_t bestEnd = i + 1;
    if ((*units)[i].word) {
      const std::size_t limit =
          std::min(units->size(), i + std::max<std::size_t>(longestPhrase_, 4));
      for (std::size_t j = limit; j > i + 1 && !best; --j) {
        spaced.clear();
        joined.clear();
        bool digits = false;
        for (std::size_t k = i; k < j; ++k) {
          const ComposerWord* word = (*units)[k].word;
          if (!word) {
            digits = true;
            break;
          }
          if (k > i) spaced += ' ';
          spaced += word->english;
          joined += word->english;
        }
        if (digits) continue;
        best = Find(spaced);
        if (!best && joined.find(' ') == std::string::npos) best = Find(joined);
        if (best) bestEnd = j;
      }
    }
    if (best)
      out.push_back({best, {}});
    else
      out.push_back((*units)[i]);
    i = bestEnd;
  }
  *units = std::move(out);
}

bool NameComposer::Arrange(const Unit* begin, const Unit* end, std::string* out) const {
  // Digits at the end stay at the end, whatever moves before them.
  const Unit* last = end;
  while (last != begin && !(last - 1)->word) --last;
  if (last == begin) return false;
  std::string digits;
  for (const Unit* u = last; u != end; ++u) digits += u->digits;
  end = last;

  const std::size_t n = static_cast<std::size_t>(end - begin);
  const ComposerWord* head = begin->word;
  std::string part;
  if (n == 1) {
    if (!head || IsFunctionWord(head->kind)) return false;
    *out += head->chinese;
    *out += digits;
    return true;
  }
  if (head) {
    switch (head->kind) {
      case WordClass::EventMark:
        if (!Arrange(begin + 1, end, out)) return false;
        *out += digits;
        return true;
      case WordClass::Time:
        if (!Arrange(begin + 1, end, out)) return false;
        *out += head->chinese + digits;
        return true;
      case WordClass::Question: {
        const ComposerWord* state = (end - 1)->word;
        if (n > 2 && state && state->kind == WordClass::Adjective) {
          if (!Arrange(begin + 1, end - 1, out)) return false;
          *out += head->chinese + state->chinese;
        } else {
          *out += head->chinese;
          if (!Arrange(begin + 1, end, out)) return false;
        }
        *out += digits;
        return true;
      }
      case WordClass::Genitive:  // "number of" Items -> 项目数
        if (head->chinese.empty() || !Arrange(begin + 1, end, out)) return false;
        *out += head->chinese + digits;
        return true;
      default:
        break;
    }
    if (!head->leading.empty()) {
      *out += head->leading;
      if (!Arrange(begin + 1, end, out)) return false;
      *out += digits;
      return true;
    }
    // "query Command Enabled": the state it asks about is a question.
    const ComposerWord* state = (end - 1)->word;
    const ComposerWord* is = Find("is");
    if (head->english == "query" && n > 2 && state && state->kind == WordClass::Adjective && is) {
      *out += head->chinese;
      if (!Arrange(begin + 1, end - 1, out)) return false;
      *out += is->chinese + state->chinese + digits;
      return true;
    }
  }
  // The first function word after the start splits the name in two.
  for (const Unit* at = begin + 1; at != end; ++at) {
    const ComposerWord* word = at->word;
    if (!word || !IsFunctionWord(word->kind)) continue;
    const bool tail = at + 1 != end;
    switch (word->kind) {
      case WordClass::Preposition:  // get Elements By Tag Name -> 按标签名取元素
        if (!tail) return false;
        *out += word->chinese;
        if (!Arrange(at + 1, end, out) || !Arrange(begin, at, out)) return false;
        break;
      case WordClass::Following:  // move To Point -> 移动到点
        if (!Arrange(begin, at, out)) return false;
        *out += word->chinese;
        if (tail && !Arrange(at + 1, end, out)) return false;
        break;
      case WordClass::Genitive:  // number Of Items -> 项目数
        if (!tail || !Arrange(at + 1, end, out) || !Arrange(begin, at, out)) return false;
        break;
      default:
        return false;
    }
    *out += digits;
    return true;
  }
  for (const Unit* u = begin; u != end; ++u) {
    const Unit* next = u + 1;
    // value Max -> 最大值
    if (next != end && u->word && next->word && next->word->kind == WordClass::Postfix &&
        u->word->kind == WordClass::Noun) {
      *out += next->word->chinese + u->word->chinese;
      u = next;
      continue;
    }
    *out += u->word ? u->word->chinese : u->digits;
  }
  *out += digits;
  return true;
}

bool NameComposer::Compose(std::string_view name, NameRole role, std::string* chinese,
                           std::vector<std::string>* words) const {
  std::vector<Unit> units;
  if (words_.empty() || !Split(name, role, &units)) return false;
  std::string out;
  if (!Arrange(units.data(), units.data() + units.size(), &out) || out.empty()) return false;
  // A host name does not begin with a digit, and an acronym alone (URL)
  // is the English name carried over, not a Chinese one.
  if (IsDigit(out[0])) return false;
  if (std::none_of(out.begin(), out.end(), [](char c) { return (c & 0x80) != 0; })) return false;
  *chinese = std::move(out);
  if (words) {
    words->clear();
    for (const Unit& u : units) words->push_back(u.word ? u.word->english : u.digits);
  }
  return true;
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
  // The last place up to `common` where every name starts a word that
  // begins with a letter.
  for (std::size_t at = common; at > 0; --at) {
    bool everywhere = true;
    for (const std::string& name : names) {
      if (at >= name.size() || !(IsUpper(name[at]) || IsLower(name[at]))) {
        everywhere = false;
        break;
      }
      bool starts = false;
      for (const Token& token : Tokens(name)) {
        if (token.begin == at) starts = true;
        if (token.begin >= at) break;
      }
      if (!starts) {
        everywhere = false;
        break;
      }
    }
    if (everywhere) return at;
  }
  return 0;
}

}  // namespace ocx
