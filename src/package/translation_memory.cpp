#include "package/translation_memory.h"

#include "package/text_helpers.h"

namespace ocx {

int TranslationMemory::Find(const std::string& key) const { return index_.Find(keys, key); }

void TranslationMemory::Clear() {
  keys.clear();
  names.clear();
  descriptions.clear();
  index_.Clear();
}

bool TranslationMemory::AddIfNew(const std::string& key, const std::string& name,
                                 const std::string& description) {
  if (Find(key) >= 0) return false;
  keys.push_back(key);
  names.push_back(name);
  descriptions.push_back(description);
  return true;
}

void TranslationMemory::Merge(const std::string& key, const std::string& name,
                              const std::string& description) {
  if (name.empty() && description.empty()) return;
  int found = Find(key);
  if (found >= 0) {
    names[static_cast<std::size_t>(found)] = name;
    descriptions[static_cast<std::size_t>(found)] = description;
    return;
  }
  AddIfNew(key, name, description);
}

void ParseMemoryText(std::string& text, TranslationMemory& memory) {
  TerminateText(text);
  std::size_t p = 0;
  while (!IsTextEnd(text, p)) {
    bool lineStart = p == 0 || text[p - 1] == '\n';
    if (!lineStart || !StartsAt(text, p, "##")) {
      p = NextLineStart(text, p);
      continue;
    }
    Assignment line = SplitAssignment(text, p + 2);
    BlockText block = ReadBlockText(text, line.end);
    memory.AddIfNew(line.name, line.value, block.text);
    p = block.resume;
  }
}

std::string WriteMemoryText(const TranslationMemory& memory) {
  std::string out;
  for (std::size_t i = 0; i < memory.keys.size(); ++i) {
    WriteTextLine(out, "##" + memory.keys[i] + " = " + memory.names[i]);
    WriteTextLine(out, memory.descriptions[i]);
    WriteTextLine(out, "");
  }
  return out;
}

}  // namespace ocx
