// How much naming is left: the members with a Chinese name out of those
// that can have one, per kind and in all, how many of those names are still
// proposals, and the next member, parameter or constant that still has no
// name or only a proposed one.
#pragma once

#include <array>
#include <string>

#include "typemodel/translation_table.h"

namespace ocx {

struct NamedCount {
  int named = 0;
  int total = 0;      // members switched on and supported
  int suggested = 0;  // of the named, those whose name is still a proposal
  bool operator==(const NamedCount& other) const {
    return named == other.named && total == other.total && suggested == other.suggested;
  }
};

struct NamingProgress {
  std::array<NamedCount, kMemberKindCount> kinds{};  // Constant stays empty
  NamedCount all;
};

NamingProgress CountNamed(const TranslationTable& table);

// "已命名：属性 31/41（含建议 20），共 85/88（含建议 60）": the kind shown
// and the whole component; the proposals are said only where there are any.
std::string KindProgressText(const NamingProgress& progress, MemberKind shown);
// "已命名：属性 31/41（含建议 20），事件 …，方法 …，共 85/88（含建议 60）":
// every kind, as the console and step two show it.
std::string ProgressLine(const NamingProgress& progress);
// Appended to the kind's figure when the next-unnamed key finds nothing.
extern const char kNothingLeftNote[];

enum class UnnamedPlace {
  None,    // everything that can be named has a name
  Member,  // the member itself has no Chinese name, or only a proposed one
  Item,    // the member has one, a parameter or constant of it has none (or a proposal)
};

struct NextUnnamed {
  UnnamedPlace place = UnnamedPlace::None;
  MemberKind kind = MemberKind::Property;
  int row = -1;
  int item = -1;  // for Item: the index in the information dialog's list
};

// The first member, from member row `row` of `kind` itself on, in list order
// and on through the kinds (property, event, method, and round again), that
// is switched on and supported and either has no confirmed Chinese name or
// has a parameter or constant without one. A row of -1 starts at the kind's
// first.
NextUnnamed FindNextUnnamed(const TranslationTable& table, MemberKind kind, int row);

}  // namespace ocx
