// The composer's senses: a word with several Chinese words takes the one its
// neighbours, its role and its scope select (the tables say which and why),
// and a word that has no sense of its own names nothing unless one is selected.
#include <algorithm>

#include "typemodel/name_composer.h"
#include "typemodel/name_text.h"

namespace ocx {

using namespace name_text;

namespace {

const char* RoleName(NameRole role) {
  switch (role) {
    case NameRole::Parameter:
      return "param";
    case NameRole::Constant:
      return "const";
    default:
      return "member";
  }
}

}  // namespace

bool NameComposer::Holds(const WordSense::Condition& c, const std::vector<Unit>& units,
                         std::size_t at, NameRole role) const {
  auto wordAt = [&units](std::size_t i) -> const std::string* {
    return i < units.size() && units[i].word ? &units[i].word->english : nullptr;
  };
  switch (c.how) {
    case '<':
    case '>': {
      const std::string* next = c.how == '<' ? (at > 0 ? wordAt(at - 1) : nullptr) : wordAt(at + 1);
      return next && (c.word == "*" || *next == c.word);
    }
    case '=':
      return c.word == RoleName(role);
    case '^':  // the name's first word
      return at == 0;
    case '$':  // its last word (digits after it aside)
      for (std::size_t i = at + 1; i < units.size(); ++i)
        if (units[i].word) return false;
      return true;
    default: {
      for (std::size_t i = 0; i < units.size(); ++i)
        if (i != at && wordAt(i) && *wordAt(i) == c.word) return true;
      const std::vector<std::string>& scope = scratch_.scope;
      return std::find(scope.begin(), scope.end(), c.word) != scope.end();
    }
  }
}

// Any one of the sense's conditions, or of its runs joined by +, selects it.
bool NameComposer::Selects(const WordSense& sense, const std::vector<Unit>& units, std::size_t at,
                           NameRole role) const {
  bool all = true;
  for (const WordSense::Condition& c : sense.when) {
    all = all && Holds(c, units, at, role);
    if (c.also) continue;
    if (all) return true;
    all = true;
  }
  return false;
}

bool NameComposer::ChooseSenses(std::vector<Unit>* units, NameRole role,
                                std::string_view scope) const {
  bool scoped = false;
  if (scratch_.scope.empty() && scratch_.scopeText.empty()) scratch_.scopeText = "\n";
  for (std::size_t at = 0; at < units->size(); ++at) {
    const ComposerWord* word = (*units)[at].word;
    if (!word || word->senses < 0) continue;
    // The scope's words, read once a name needs them (and once for all the
    // constants of an enumeration, which share one).
    if (!scoped && scope != scratch_.scopeText) {
      scratch_.scopeText.assign(scope.data(), scope.size());
      std::vector<std::string>& words = scratch_.scope;
      words.clear();
      std::vector<Token>& tokens = scratch_.tokens;
      Tokens(scope, &tokens);
      for (const Token& t : tokens)
        if (!IsDigit(scope[t.begin]))
          words.push_back(LowerCase(scope.substr(t.begin, t.end - t.begin)));
    }
    scoped = true;
    const ComposerWord* chosen = nullptr;
    const ComposerWord* before = at > 0 ? (*units)[at - 1].word : nullptr;
    for (const WordSense& sense : senses_[static_cast<std::size_t>(word->senses)]) {
      // A trailing word qualifies the nouns before it, never a function word
      // (is Fixed stays a question).
      if (sense.word.kind == WordClass::Trailing && before && IsFunctionWord(before->kind))
        continue;
      if (Selects(sense, *units, at, role)) {
        chosen = &sense.word;
        break;
      }
    }
    if (!chosen && word->unsure) return false;
    if (chosen) (*units)[at].word = chosen;
  }
  return true;
}

bool NameComposer::DependsOnScope(std::string_view name, NameRole role) const {
  std::vector<Unit> units;
  if (!Split(name, role, &units)) return false;
  for (const Unit& u : units) {
    if (!u.word || u.word->senses < 0) continue;
    for (const WordSense& sense : senses_[static_cast<std::size_t>(u.word->senses)])
      for (const WordSense::Condition& c : sense.when)
        if (c.how == 'w') return true;
  }
  return false;
}

std::string ConstantScope(const std::vector<std::string>& names) {
  std::string scope;
  for (const std::string& name : names) scope.append(scope.empty() ? "" : " ").append(name);
  return scope;
}

}  // namespace ocx
