// The starter glossary shipped beside the program (tools/glossary): it reads
// as a memory file, its keys and names are identifiers the host takes, and
// every English word is always given the same Chinese word, a word of its
// own unless words.tsv's synonyms share one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "package/translation_memory.h"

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

// The glossary generator's word split (tools/glossary/glossary.py): letter
// runs by case, digit runs, underscores dropped; a piece that is no word is
// cut into the fewest words of two letters or more, longest first word first;
// then neighbouring words that together are a word are joined.
class WordSplitter {
 public:
  explicit WordSplitter(const std::set<std::string>& words) : words_(words) {}

  bool Split(const std::string& name, std::vector<std::string>* out) const {
    out->clear();
    for (const std::string& token : Tokens(name)) {
      if (std::isdigit(static_cast<unsigned char>(token[0])) || words_.count(Lower(token))) {
        out->push_back(std::isdigit(static_cast<unsigned char>(token[0])) ? token : Lower(token));
      } else if (!Cut(Lower(token), out)) {
        return false;
      }
    }
    MergeCompounds(out);
    return true;
  }

 private:
  static bool Upper(char c) { return c >= 'A' && c <= 'Z'; }
  static bool LowerCase(char c) { return c >= 'a' && c <= 'z'; }
  static bool Digit(char c) { return c >= '0' && c <= '9'; }

  static std::vector<std::string> Tokens(const std::string& name) {
    std::vector<std::string> out;
    std::size_t i = 0, n = name.size();
    while (i < n) {
      std::size_t j = i;
      if (Digit(name[i])) {
        while (j < n && Digit(name[j])) ++j;
      } else if (Upper(name[i])) {
        while (j < n && Upper(name[j])) ++j;
        if (j < n && LowerCase(name[j])) {
          if (j - i > 1) {
            --j;
          } else {
            while (j < n && LowerCase(name[j])) ++j;
          }
        }
      } else if (LowerCase(name[i])) {
        while (j < n && LowerCase(name[j])) ++j;
      } else {
        ++i;
        continue;
      }
      out.push_back(name.substr(i, j - i));
      i = j;
    }
    return out;
  }

  // Neighbouring words that together are a word become that word, the
  // longest run first.
  void MergeCompounds(std::vector<std::string>* parts) const {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < parts->size();) {
      std::size_t j = parts->size();
      std::string joined;
      for (; j > i + 1; --j) {
        joined.clear();
        bool digits = false;
        for (std::size_t k = i; k < j; ++k) {
          joined += (*parts)[k];
          digits = digits || Digit((*parts)[k][0]);
        }
        if (!digits && words_.count(joined)) break;
      }
      if (j == i + 1) joined = (*parts)[i];
      out.push_back(joined);
      i = j;
    }
    *parts = out;
  }

  bool Cut(const std::string& piece, std::vector<std::string>* out) const {
    std::size_t n = piece.size();
    // best[i]: the fewest words making up piece[i..]; empty with !found[i] when none.
    std::vector<std::vector<std::string>> best(n + 1);
    std::vector<bool> found(n + 1, false);
    found[n] = true;
    for (std::size_t i = n; i-- > 0;) {
      for (std::size_t j = n; j >= i + 2; --j) {
        if (!found[j] || !words_.count(piece.substr(i, j - i))) continue;
        if (!found[i] || best[j].size() + 1 < best[i].size()) {
          best[i] = {piece.substr(i, j - i)};
          best[i].insert(best[i].end(), best[j].begin(), best[j].end());
          found[i] = true;
        }
      }
    }
    if (!found[0]) return false;
    out->insert(out->end(), best[0].begin(), best[0].end());
    return true;
  }

  const std::set<std::string>& words_;
};

// GBK bytes of a UTF-8 text: one for ASCII, two for any other character.
std::size_t GbkLength(const std::string& utf8) {
  std::size_t length = 0;
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) length += c < 0x80 ? 1 : 2;
  return length;
}

class GlossaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    text = ReadFile("glossary.txt");
    ASSERT_FALSE(text.empty()) << "no glossary.txt in " << OCXWRAP_GLOSSARY_DIR;
    ParseMemoryText(text, glossary);
    for (const auto& row : ReadTable("words.tsv")) {
      ASSERT_EQ(row.size(), 2u) << row[0];
      words[Lower(row[0])] = row[1];
      english.insert(Lower(row[0]));
    }
    for (const auto& row : ReadTable("synonyms.tsv")) {
      std::istringstream group(row[0]);
      std::string first, word;
      group >> first;
      synonymOf[Lower(first)] = Lower(first);
      while (group >> word) synonymOf[Lower(word)] = Lower(first);
    }
  }
  std::string Canonical(const std::string& word) const {
    auto it = synonymOf.find(word);
    return it == synonymOf.end() ? word : it->second;
  }

  std::string text;
  MemoryEntries glossary;
  std::map<std::string, std::string> words;  // English word, lower case -> Chinese, UTF-8
  std::set<std::string> english;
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
    EXPECT_TRUE(keys.insert(Lower(entry.key)).second) << entry.key;
  // Written the way the memory file is written, CR LF and all.
  EXPECT_EQ(WriteMemoryText(glossary), text);
}

TEST_F(GlossaryTest, KeysAndNamesAreIdentifiers) {
  for (int i = 0; i < glossary.Count(); ++i) {
    const std::string& key = glossary.Entry(i).key;
    const std::string& name = glossary.Entry(i).name;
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

// Each name is its words' Chinese words in order: cut along the words' GBK
// lengths, a word's piece is the same in every name it is part of.
TEST_F(GlossaryTest, NamesAreComposedOfTheSameWordEverywhere) {
  WordSplitter splitter(english);
  std::map<std::string, std::string> gbkOf;  // English word -> its GBK bytes
  std::map<std::string, std::string> firstWith;
  std::map<std::string, std::string> keyOfName;  // GBK name -> the first key with it
  std::map<std::string, std::string> wordsOfKey;
  for (int i = 0; i < glossary.Count(); ++i) {
    const std::string& key = glossary.Entry(i).key;
    const std::string& name = glossary.Entry(i).name;
    std::vector<std::string> parts;
    ASSERT_TRUE(splitter.Split(key, &parts)) << key << " has a word words.tsv lacks";
    std::size_t at = 0;
    std::string canonical;
    for (const std::string& word : parts) {
      bool digits = std::isdigit(static_cast<unsigned char>(word[0]));
      std::size_t length = digits ? word.size() : GbkLength(words[word]);
      ASSERT_LE(at + length, name.size()) << key << " is shorter than its words";
      std::string piece = name.substr(at, length);
      at += length;
      canonical += (digits ? word : Canonical(word)) + " ";
      if (digits) {
        EXPECT_EQ(piece, word) << key;
        continue;
      }
      auto [it, added] = gbkOf.emplace(word, piece);
      if (added) firstWith[word] = key;
      EXPECT_EQ(it->second, piece)
          << "\"" << word << "\" differs in " << key << " and " << firstWith[word];
    }
    EXPECT_EQ(at, name.size()) << key << " is longer than its words";
    wordsOfKey[key] = canonical;
    // Two keys share a name only when they are the same words.
    auto [same, added] = keyOfName.emplace(name, key);
    EXPECT_TRUE(added || wordsOfKey[same->second] == canonical)
        << key << " and " << same->second << " share a name";
  }
}

}  // namespace
}  // namespace ocx
