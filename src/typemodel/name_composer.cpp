#include "typemodel/name_composer.h"

#include <algorithm>

#include "typemodel/name_text.h"

namespace ocx {

using namespace name_text;

// The rules of each class of function word. Each puts the words [begin,
// end) in Chinese order around the word at `at` (begin when it leads the
// name); the digits at the end are the caller's.

// on Click -> 单击; on Loaded Metadata -> 元数据已载入: an event says what
// has happened. validate On Parse -> 解析时验证: inside a name, its phrase
// goes first with 时, or with 在…上 before a thing.
bool NameComposer::ArrangeEventMark(const Unit* begin, const Unit* at, const Unit* end,
                                    std::string* out) const {
  if (at == begin) {
    const ComposerWord* state = end - begin > 2 ? begin[1].word : nullptr;
    if (state && state->kind == WordClass::Adjective && !state->leading.empty() && begin[2].word &&
        begin[2].word->kind == WordClass::Noun) {
      if (!Arrange(begin + 2, end, out)) return false;
      *out += state->chinese;
      return true;
    }
    return Arrange(begin + 1, end, out);
  }
  if (at + 1 == end || at->word->leading.empty()) return false;
  // find On Web -> 在网页上查找, id On Value -> 值上的标识: before a thing,
  // on says where, not when.
  const ComposerWord* next = (at + 1)->word;
  if (next && next->kind == WordClass::Noun) {
    const bool verb = begin->word && begin->word->kind == WordClass::Verb;
    if (verb) *out += "在";
    if (!Arrange(at + 1, end, out)) return false;
    *out += verb ? "上" : "上的";
    return Arrange(begin, at, out);
  }
  if (!Arrange(at + 1, end, out)) return false;
  *out += at->word->leading;
  return Arrange(begin, at, out);
}

// Before Navigate -> 导航之前: the first word of an event, said after the rest.
bool NameComposer::ArrangeTime(const Unit* begin, const Unit* at, const Unit* end,
                               std::string* out) const {
  if (at != begin || !Arrange(begin + 1, end, out)) return false;
  *out += at->word->chinese;
  return true;
}

// is Dirty -> 是否已修改, is Content Editable -> 内容是否可编辑; row Is
// Visible -> 行是否可视: what stands before the question is its subject.
bool NameComposer::ArrangeQuestion(const Unit* begin, const Unit* at, const Unit* end,
                                   std::string* out) const {
  if (at != begin) {
    if (at + 1 == end) return false;
    return Arrange(begin, at, out) && ArrangeQuestion(at, at, end, out);
  }
  const ComposerWord* state = (end - 1)->word;
  if (end - begin > 2 && state && state->kind == WordClass::Adjective) {
    if (!Arrange(begin + 1, end - 1, out)) return false;
    out->append(at->word->chinese).append(state->chinese);
    return true;
  }
  // has Shown -> 是否已显示: before a state it has reached, has asks what is.
  const ComposerWord* next = begin[1].word;
  const bool reached = next && next->kind == WordClass::Adjective && is_;
  *out += reached && at->word->english == "has" ? is_->chinese : at->word->chinese;
  return Arrange(begin + 1, end, out);
}

// number Of Items -> 项目数; is Member Of -> 是否成员: what follows goes
// first. get Position Of Char -> 取字符位置: a verb stays first.
bool NameComposer::ArrangeGenitive(const Unit* begin, const Unit* at, const Unit* end,
                                   std::string* out) const {
  const ComposerWord* word = at->word;
  const bool tail = at + 1 != end;
  if (at == begin) {
    if (word->chinese.empty() || !Arrange(begin + 1, end, out)) return false;
    *out += word->chinese;
    return true;
  }
  const ComposerWord* head = begin->word;
  if (head && head->kind == WordClass::Verb && tail) {
    *out += head->chinese;
    if (!Arrange(at + 1, end, out)) return false;
    *out += word->chinese;
    return at - begin <= 1 || Arrange(begin + 1, at, out);
  }
  if (tail && !Arrange(at + 1, end, out)) return false;
  *out += word->chinese;
  return Arrange(begin, at, out);
}

// get Elements By Tag Name -> 按标签名取元素: the phrase goes before the
// rest; value In Units -> 单位中的值: without a verb, a form of its own.
bool NameComposer::ArrangePreposition(const Unit* begin, const Unit* at, const Unit* end,
                                      std::string* out) const {
  const ComposerWord* word = at->word;
  const ComposerWord* head = begin->word;
  if (at == begin || at + 1 == end) return false;
  if (!word->leading.empty() && !(head && head->kind == WordClass::Verb)) {
    if (!Arrange(at + 1, end, out)) return false;
    *out += word->leading;
    return Arrange(begin, at, out);
  }
  *out += word->chinese;
  return Arrange(at + 1, end, out) && Arrange(begin, at, out);
}

// move To Point -> 移动到点: the phrase stays after; to JSON -> 转为JSON;
// bytes To Download -> 要下载的字节: what a thing is for.
bool NameComposer::ArrangeFollowing(const Unit* begin, const Unit* at, const Unit* end,
                                    std::string* out) const {
  const ComposerWord* word = at->word;
  const ComposerWord* head = begin->word;
  const bool tail = at + 1 != end;
  if (at == begin) {
    if (word->leading.empty()) return false;
    *out += word->leading;
    return Arrange(begin + 1, end, out);
  }
  if (tail && word->english == "to" && head && head->kind == WordClass::Noun && (at + 1)->word &&
      (at + 1)->word->kind == WordClass::Verb) {
    *out += "要";
    if (!Arrange(at + 1, end, out)) return false;
    *out += "的";
    return Arrange(begin, at, out);
  }
  if (!Arrange(begin, at, out)) return false;
  *out += word->chinese;
  return !tail || Arrange(at + 1, end, out);
}

// query Command Enabled -> 查询命令是否允许: the state a query asks about is
// a question.
bool NameComposer::ArrangeQuery(const Unit* begin, const Unit* end, std::string* out) const {
  *out += begin->word->chinese;
  if (!Arrange(begin + 1, end - 1, out)) return false;
  out->append(is_->chinese).append((end - 1)->word->chinese);
  return true;
}

// Nouns, verbs, states and postfix words, in the order they stand but for
// the postfix words, which go before the word they follow, and for not and
// no, which say their own form before a state or a verb.
bool NameComposer::ArrangeWords(const Unit* begin, const Unit* end, std::string* out) const {
  for (const Unit* u = begin; u != end; ++u) {
    const Unit* next = u + 1;
    // value Max -> 最大值; create Only -> 仅创建, but get Max Value -> 取最大值.
    if (next != end && u->word && next->word && next->word->kind == WordClass::Postfix &&
        (u->word->kind == WordClass::Noun || u->word->kind == WordClass::Adjective ||
         (u->word->kind == WordClass::Verb && next + 1 == end))) {
      out->append(next->word->chinese).append(u->word->chinese);
      u = next;
      continue;
    }
    // not Registered -> 未注册, no Change -> 不改变.
    if (next != end && u->word && next->word && !u->word->leading.empty() &&
        u->word->kind == WordClass::Noun) {
      const bool state = next->word->kind == WordClass::Adjective && !next->word->leading.empty();
      if (u->word->english == "not" && state) {
        out->append(u->word->leading).append(next->word->leading);
        u = next;
        continue;
      }
      if (u->word->english == "no" && next->word->kind == WordClass::Verb) {
        out->append(u->word->leading);
        continue;
      }
    }
    // A state before a noun says it as an attribute (file Modified Date ->
    // 文件修改日期, not 文件已修改日期).
    if (next != end && u->word && next->word && u->word->kind == WordClass::Adjective &&
        !u->word->leading.empty() && next->word->kind == WordClass::Noun) {
      out->append(u->word->leading);
      continue;
    }
    // A word said twice in a row is said once (v Value -> 值, child Node ->
    // 子节点 where child already says 子节点).
    if (u != begin && u->word && (u - 1)->word && !u->word->chinese.empty() &&
        (u - 1)->word->chinese == u->word->chinese)
      continue;
    *out += u->word ? u->word->chinese : u->digits;
  }
  return true;
}

// The function word at `at` decides the order by its class; false for a
// class that cannot stand there.
bool NameComposer::ArrangeAround(const Unit* begin, const Unit* at, const Unit* end,
                                 std::string* out) const {
  switch (at->word->kind) {
    case WordClass::EventMark:
      return ArrangeEventMark(begin, at, end, out);
    case WordClass::Time:
      return ArrangeTime(begin, at, end, out);
    case WordClass::Question:
      return ArrangeQuestion(begin, at, end, out);
    case WordClass::Genitive:
      return ArrangeGenitive(begin, at, end, out);
    case WordClass::Preposition:
      return ArrangePreposition(begin, at, end, out);
    case WordClass::Following:
      return ArrangeFollowing(begin, at, end, out);
    default:
      return false;
  }
}

bool NameComposer::Arrange(const Unit* begin, const Unit* end, std::string* out) const {
  // Digits at the end stay at the end, whatever moves before them.
  const Unit* last = end;
  while (last != begin && !(last - 1)->word) --last;
  if (last == begin) return false;
  // Digit runs apart stay apart (Http1_1 -> HTTP1_1); they are appended
  // from the units, as most names have none and a copy would cost more.
  const Unit* const digitsEnd = end;
  auto digits = [last, digitsEnd](std::string* text) {
    for (const Unit* u = last; u != digitsEnd; ++u) {
      if (u != last) *text += '_';
      text->append(u->digits.data(), u->digits.size());
    }
  };
  end = last;

  const ComposerWord* head = begin->word;
  if (end - begin == 1) {
    if (!head || IsFunctionWord(head->kind)) return false;
    *out += head->chinese;
    digits(out);
    return true;
  }
  // back Color Fixed -> 固定区背景颜色: a last word that qualifies the rest.
  const ComposerWord* state = (end - 1)->word;
  if (state && state->kind == WordClass::Trailing) {
    *out += state->chinese;
    if (!Arrange(begin, end - 1, out)) return false;
    digits(out);
    return true;
  }
  bool arranged = false;
  if (head && (head->kind == WordClass::EventMark || head->kind == WordClass::Time ||
               head->kind == WordClass::Question || head->kind == WordClass::Genitive ||
               (head->kind == WordClass::Following && !head->leading.empty()))) {
    if (!ArrangeAround(begin, begin, end, out)) return false;
    arranged = true;
  } else if (head && head->english == "query" && end - begin > 2 && state &&
             state->kind == WordClass::Adjective && is_) {
    if (!ArrangeQuery(begin, end, out)) return false;
    arranged = true;
  } else {
    // The first function word after the start splits the name in two.
    for (const Unit* at = begin + 1; at != end && !arranged; ++at) {
      if (!at->word || !IsFunctionWord(at->word->kind)) continue;
      if (!ArrangeAround(begin, at, end, out)) return false;
      arranged = true;
    }
  }
  if (!arranged && !ArrangeWords(begin, end, out)) return false;
  digits(out);
  return true;
}

bool NameComposer::Compose(std::string_view name, NameRole role, std::string* chinese,
                           std::vector<std::string>* words, std::string_view scope) const {
  std::vector<Unit>& units = scratch_.units;
  if (words_.empty() || !Split(name, role, &units) || !ChooseSenses(&units, role, scope))
    return false;
  std::string& out = scratch_.out;
  out.clear();
  // A noun's own form as a whole name: xml -> XML文本.
  const ComposerWord* alone = units.size() == 1 ? units[0].word : nullptr;
  if (alone &&
      (alone->kind == WordClass::Noun || alone->kind == WordClass::Verb ||
       alone->kind == WordClass::Postfix) &&
      !alone->leading.empty())
    out = alone->leading;
  else if (!Arrange(units.data(), units.data() + units.size(), &out) || out.empty())
    return false;
  // A host name does not begin with a digit, and an acronym alone (URL)
  // is the English name carried over, not a Chinese one.
  if (IsDigit(out[0])) return false;
  if (std::none_of(out.begin(), out.end(), [](char c) { return (c & 0x80) != 0; })) return false;
  chinese->assign(out);
  if (words) {
    words->clear();
    for (const Unit& u : units) words->push_back(u.word ? u.word->english : std::string(u.digits));
  }
  return true;
}

}  // namespace ocx
