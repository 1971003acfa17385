// The starter glossary shipped beside the program (tools/glossary): it reads
// as a memory file, its keys and names are identifiers the host takes, each
// name is what the program's composer makes of its key from the word tables
// shipped beside it, and different English words never share a Chinese word
// unless words.tsv's synonyms (or a plural and its singular) do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "naming/translation_memory.h"
#include "typemodel/name_composer.h"

namespace ocx {
namespace {

std::string ReadFile(const std::string& name) {
  std::ifstream in(std::string(OCXWRAP_GLOSSARY_DIR) + "/" + name, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Tab-separated lines of a UTF-8 table, without comments.
std::vector<std::vector<std::string>> ReadTable(const std::string& name) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(ReadFile(name));
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::istringstream split(line);
    std::string field;
    while (std::getline(split, field, '\t')) fields.push_back(field);
    rows.push_back(fields);
  }
  return rows;
}

bool IsLead(unsigned char c) {
  return c >= 0x81 && c <= 0xFE;
}
bool IsTrail(unsigned char c) {
  return c >= 0x40 && c <= 0xFE && c != 0x7F;
}

// A name the host takes: GBK double-byte characters, ASCII letters, digits
// and underscores, not starting with a digit.
bool IsHostIdentifier(const std::string& name) {
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    unsigned char c = name[i];
    if (IsLead(c)) {
      if (i + 1 >= name.size() || !IsTrail(name[i + 1])) return false;
      ++i;
    } else if (!std::isalnum(c) && c != '_') {
      return false;
    }
  }
  return true;
}

class GlossaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    text = ReadFile("glossary.txt");
    ASSERT_FALSE(text.empty()) << "no glossary.txt in " << OCXWRAP_GLOSSARY_DIR;
    ParseMemoryText(text, glossary);
    for (const auto& row : ReadTable("words.tsv")) {
      ASSERT_GE(row.size(), 2u) << row[0];
      // Function words (to, of, before ...), type prefixes and phrases
      // (go forward: 前进) may share.
      const std::string kind = row.size() > 2 && !row[2].empty() ? row[2] : "n";
      const bool phrase = row[0].find(' ') != std::string::npos;
      // A word's other senses (column 5) are chosen by context; a word
      // that says nothing itself ("?") has only those.
      const bool sense = row.size() > 4 && !row[4].empty();
      if (!phrase && !sense && row[1] != "?" && (kind == "n" || kind == "a" || kind == "m"))
        words[Lower(row[0])] = row[1];
    }
    ASSERT_TRUE(composer.Load(ReadFile("glossary-words.txt")));
    for (const auto& row : ReadTable("synonyms.tsv")) {
      std::istringstream group(row[0]);
      std::string first, word;
      group >> first;
      synonymOf[Lower(first)] = Lower(first);
      while (group >> word) synonymOf[Lower(word)] = Lower(first);
    }
  }
  // A plural stands for its singular; synonyms for the group's first word.
  std::string Canonical(std::string word) const {
    const std::size_t n = word.size();
    if (n > 3 && word[n - 1] == 's') {
      for (const std::string& singular :
           {word.substr(0, n - 1), word.substr(0, n - 2), word.substr(0, n - 3) + "y"})
        if (words.count(singular) && (singular + "s" == word || singular + "es" == word ||
                                      singular.substr(0, singular.size() - 1) + "ies" == word)) {
          word = singular;
          break;
        }
    }
    auto it = synonymOf.find(word);
    return it == synonymOf.end() ? word : it->second;
  }

  std::string text;
  MemoryEntries glossary;
  std::map<std::string, std::string> words;  // English word, lower case -> Chinese, UTF-8
  NameComposer composer;                     // the shipped word tables
  std::map<std::string, std::string> synonymOf;
};

TEST_F(GlossaryTest, IsAGbkMemoryFileOfAtLeast1500UniqueKeys) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = text[i];
    if (c < 0x80) continue;
    ASSERT_TRUE(IsLead(c) && i + 1 < text.size() && IsTrail(text[i + 1]))
        << "no GBK character at byte " << i;
    ++i;
  }
  EXPECT_GE(glossary.Count(), 1500);
  // Nothing was dropped as a repeated key, and keys differ in more than case.
  std::size_t entries = 0;
  for (std::size_t p = text.find("##"); p != std::string::npos; p = text.find("\n##", p + 1))
    ++entries;
  EXPECT_EQ(entries, static_cast<std::size_t>(glossary.Count()));
  std::set<std::string> keys;
  for (const MemoryEntry& entry : glossary)
    EXPECT_TRUE(keys.insert(Lower(std::string(entry.key))).second) << entry.key;
  // Written the way the memory file is written, CR LF and all.
  EXPECT_EQ(WriteMemoryText(glossary), text);
}

TEST_F(GlossaryTest, KeysAndNamesAreIdentifiers) {
  for (int i = 0; i < glossary.Count(); ++i) {
    const std::string key(glossary.Entry(i).key);
    const std::string name(glossary.Entry(i).name);
    auto chinese = [](unsigned char c) { return c >= 0x80; };
    EXPECT_TRUE(IsHostIdentifier(key) && std::none_of(key.begin(), key.end(), chinese)) << key;
    EXPECT_TRUE(IsHostIdentifier(name)) << key;
    // Chinese, not the English name carried over.
    EXPECT_TRUE(std::any_of(name.begin(), name.end(), chinese)) << key;
  }
}

TEST_F(GlossaryTest, DifferentWordsNeverShareAChineseWordButSynonyms) {
  std::map<std::string, std::string> wordOf;  // Chinese (UTF-8) -> English word
  for (const auto& [word, chinese] : words) {
    auto [it, added] = wordOf.emplace(chinese, word);
    EXPECT_TRUE(added || Canonical(it->second) == Canonical(word))
        << word << " and " << it->second << " share " << chinese;
  }
}

// The glossary is the composer's output over its keys: what the program
// composes at load time reads like what it ships.
TEST_F(GlossaryTest, EachNameIsWhatTheComposerMakesOfItsKey) {
  for (const MemoryEntry& entry : glossary) {
    std::string member, parameter;
    composer.Compose(entry.key, NameRole::Member, &member);
    composer.Compose(entry.key, NameRole::Parameter, &parameter);
    EXPECT_TRUE(entry.name == member || entry.name == parameter) << entry.key;
    // A name whose sense its scope may decide is composed when loading, where
    // the scope is known, never looked up without it.
    EXPECT_FALSE(composer.DependsOnScope(entry.key, NameRole::Member) &&
                 composer.DependsOnScope(entry.key, NameRole::Parameter))
        << entry.key;
  }
}

}  // namespace
}  // namespace ocx
