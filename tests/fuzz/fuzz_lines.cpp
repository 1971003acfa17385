// Any bytes through the line helpers at positions the input chooses, and as
// a translation memory file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/marker_lines.h"
#include "naming/translation_memory.h"

namespace {

// The writer's output reads back as it was written, except for two kinds of
// hand-made text: a description whose first line, once trimmed, begins with
// "##" or "@@" (indented, or after a key line ended by a lone CR) becomes a
// marker line when written; and a key ending in a lone GBK lead byte takes
// the blank the writer puts after it.
bool RoundTripExpected(const ocx::MemoryEntries& entries) {
  for (const ocx::MemoryEntry& entry : entries) {
    const std::string_view description = entry.description;
    if (description.compare(0, 2, "##") == 0 || description.compare(0, 2, "@@") == 0) return false;
    for (char c : entry.key)
      if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

bool SameEntries(const ocx::MemoryEntries& a, const ocx::MemoryEntries& b) {
  if (a.Count() != b.Count()) return false;
  for (int i = 0; i < a.Count(); ++i)
    if (a.Entry(i).key != b.Entry(i).key || a.Entry(i).name != b.Entry(i).name ||
        a.Entry(i).description != b.Entry(i).description)
      return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ocx;
  std::string text(reinterpret_cast<const char*>(data), size);
  std::size_t from = 0;
  if (size >= 2) from = (static_cast<std::size_t>(data[0]) << 8 | data[1]) % (size + 4);
  // Exactly as long as the bytes, and with a NUL appended.
  for (std::string buffer : {text, text + '\0'}) {
    Assignment line = SplitAssignment(buffer, from);
    if (line.end > buffer.size()) __builtin_trap();
    BlockText block = ReadBlockText(buffer, line.end);
    if (block.resume > buffer.size() || block.text.size() > buffer.size()) __builtin_trap();
    ReadBlockText(buffer, from);
  }

  MemoryEntries first;
  ParseMemoryText(text, first);
  for (int i = 0; i < first.Count(); ++i)
    if (first.Find(first.Entry(i).key) != i) __builtin_trap();
  if (!RoundTripExpected(first)) return 0;
  MemoryEntries second;
  ParseMemoryText(WriteMemoryText(first), second);
  if (!SameEntries(first, second)) __builtin_trap();
  return 0;
}
