#include "typemodel/name_composer.h"

#include <algorithm>

#include "typemodel/name_text.h"

namespace ocx {

using namespace name_text;

bool NameComposer::Arrange(const Unit* begin, const Unit* end, std::string* out) const {
  // Digits at the end stay at the end, whatever moves before them.
  const Unit* last = end;
  while (last != begin && !(last - 1)->word) --last;
  if (last == begin) return false;
  std::string digits;
  // Digit runs apart stay apart (Http1_1 -> HTTP1_1).
  for (const Unit* u = last; u != end; ++u) digits.append(u == last ? "" : "_").append(u->digits);
  end = last;

  const std::size_t n = static_cast<std::size_t>(end - begin);
  const ComposerWord* head = begin->word;
  if (n == 1) {
    if (!head || IsFunctionWord(head->kind)) return false;
    *out += head->chinese;
    *out += digits;
    return true;
  }
  if (head) {
    switch (head->kind) {
      case WordClass::EventMark: {
        // on Loaded Metadata -> 元数据已载入: an event says what has happened.
        const ComposerWord* state = begin[1].word;
        if (n > 2 && state && state->kind == WordClass::Adjective && !state->leading.empty() &&
            begin[2].word && begin[2].word->kind == WordClass::Noun) {
          if (!Arrange(begin + 2, end, out)) return false;
          out->append(state->chinese).append(digits);
          return true;
        }
        if (!Arrange(begin + 1, end, out)) return false;
        *out += digits;
        return true;
      }
      case WordClass::Time:
        if (!Arrange(begin + 1, end, out)) return false;
        out->append(head->chinese).append(digits);
        return true;
      case WordClass::Question: {
        const ComposerWord* state = (end - 1)->word;
        if (n > 2 && state && state->kind == WordClass::Adjective) {
          if (!Arrange(begin + 1, end - 1, out)) return false;
          out->append(head->chinese).append(state->chinese);
        } else {
          *out += head->chinese;
          if (!Arrange(begin + 1, end, out)) return false;
        }
        *out += digits;
        return true;
      }
      case WordClass::Genitive:  // "number of" Items -> 项目数
        if (head->chinese.empty() || !Arrange(begin + 1, end, out)) return false;
        out->append(head->chinese).append(digits);
        return true;
      default:
        break;
    }
    if (!head->leading.empty() && head->kind == WordClass::Following) {
      *out += head->leading;
      if (!Arrange(begin + 1, end, out)) return false;
      *out += digits;
      return true;
    }
    // "query Command Enabled": the state it asks about is a question.
    const ComposerWord* state = (end - 1)->word;
    const ComposerWord* is = is_;
    if (head->english == "query" && n > 2 && state && state->kind == WordClass::Adjective && is) {
      *out += head->chinese;
      if (!Arrange(begin + 1, end - 1, out)) return false;
      out->append(is->chinese).append(state->chinese).append(digits);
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
        // value In Units -> 单位中的值: without a verb, a form of its own.
        if (!word->leading.empty() && !(head && head->kind == WordClass::Verb)) {
          if (!Arrange(at + 1, end, out)) return false;
          *out += word->leading;
          if (!Arrange(begin, at, out)) return false;
          break;
        }
        *out += word->chinese;
        if (!Arrange(at + 1, end, out) || !Arrange(begin, at, out)) return false;
        break;
      case WordClass::Following:  // move To Point -> 移动到点
        // bytes To Download -> 要下载的字节: what a thing is for.
        if (tail && word->english == "to" && head && head->kind == WordClass::Noun &&
            (at + 1)->word && (at + 1)->word->kind == WordClass::Verb) {
          *out += "要";
          if (!Arrange(at + 1, end, out)) return false;
          *out += "的";
          if (!Arrange(begin, at, out)) return false;
          break;
        }
        if (!Arrange(begin, at, out)) return false;
        *out += word->chinese;
        if (tail && !Arrange(at + 1, end, out)) return false;
        break;
      case WordClass::Genitive:  // number Of Items -> 项目数; is Member Of -> 是否成员
        // get Position Of Char -> 取字符位置, get Number Of Chars -> 取字符数:
        // the verb stays first, and "number of" says 数 after what it counts.
        if (head && head->kind == WordClass::Verb && tail) {
          *out += head->chinese;
          if (!Arrange(at + 1, end, out)) return false;
          *out += word->chinese;
          if (at - begin > 1 && !Arrange(begin + 1, at, out)) return false;
          break;
        }
        if (tail && !Arrange(at + 1, end, out)) return false;
        *out += word->chinese;
        if (!Arrange(begin, at, out)) return false;
        break;
      case WordClass::EventMark:  // validate On Parse -> 解析时验证
        if (!tail || word->leading.empty() || !Arrange(at + 1, end, out)) return false;
        *out += word->leading;
        if (!Arrange(begin, at, out)) return false;
        break;
      default:
        return false;
    }
    *out += digits;
    return true;
  }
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
    // not Registered -> 未注册, no Change -> 不改变: before a state or a verb
    // "not" and "no" say their own form.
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
  *out += digits;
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
