// Composes Chinese names with the program's own composer, for glossary.py:
//   glossary_compose glossary-words.txt < names
// Each input line is "role<TAB>name[<TAB>enumeration[<TAB>scope]]", role
// member, param or const; constants of one enumeration stand on consecutive
// lines with the same enumeration text and lose the prefix they share, as
// when loading, and their scope is the enumeration's constants with the
// given one (the control's name); a member's or parameter's scope is the
// interface's or control's name.
// Each output line is "name<TAB>chinese<TAB>words<TAB>unknown pieces<TAB>
// scoped" (words joined by "+", a phrase being one word with spaces) in
// input order, the Chinese empty when the name cannot be composed (its
// words are then those the tables know); scoped is 1 when a word's sense
// may depend on the scope.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "typemodel/name_composer.h"

namespace {

struct Line {
  ocx::NameRole role;
  std::string name, enumeration, scope;
};

ocx::NameRole RoleOf(const std::string& text) {
  if (text == "param") return ocx::NameRole::Parameter;
  if (text == "const") return ocx::NameRole::Constant;
  return ocx::NameRole::Member;
}

void Print(const ocx::NameComposer& composer, const Line& line, std::size_t strip,
           const std::string& scope) {
  const std::string_view name = std::string_view(line.name).substr(strip);
  std::string chinese;
  std::vector<std::string> words;
  std::vector<std::string> unknown;
  if (!composer.Compose(name, line.role, &chinese, &words, scope))
    unknown = composer.UnknownPieces(name, line.role, &words);
  std::cout << line.name << '\t' << chinese << '\t';
  for (std::size_t i = 0; i < words.size(); ++i) std::cout << (i ? "+" : "") << words[i];
  std::cout << '\t';
  for (std::size_t i = 0; i < unknown.size(); ++i) std::cout << (i ? " " : "") << unknown[i];
  std::cout << '\t' << (composer.DependsOnScope(name, line.role) ? "1" : "") << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: glossary_compose WORD-TABLES < names\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::ostringstream tables;
  tables << in.rdbuf();
  ocx::NameComposer composer;
  if (!composer.Load(tables.str())) {
    std::cerr << "glossary_compose: no words in " << argv[1] << "\n";
    return 1;
  }
  std::vector<Line> lines;
  std::string text;
  while (std::getline(std::cin, text)) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
    std::istringstream fields(text);
    std::string role, name, enumeration, scope;
    std::getline(fields, role, '\t');
    std::getline(fields, name, '\t');
    std::getline(fields, enumeration, '\t');
    std::getline(fields, scope, '\t');
    lines.push_back({RoleOf(role), name, enumeration, scope});
  }
  for (std::size_t i = 0; i < lines.size();) {
    std::size_t end = i + 1;
    std::size_t strip = 0;
    std::string scope = lines[i].scope;
    if (lines[i].role == ocx::NameRole::Constant && !lines[i].enumeration.empty()) {
      std::vector<std::string> names{lines[i].name};
      while (end < lines.size() && lines[end].role == ocx::NameRole::Constant &&
             lines[end].enumeration == lines[i].enumeration)
        names.push_back(lines[end++].name);
      strip = ocx::SharedConstantPrefix(names);
      scope = lines[i].scope + " " + ocx::ConstantScope(names);
    }
    for (; i < end; ++i) Print(composer, lines[i], strip, scope);
  }
  return 0;
}
