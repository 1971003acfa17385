#include "package/package_format.h"

#include <climits>
#include <cstring>

#include "text/marker_lines.h"

namespace ocx {

namespace {

const char kHeaderLine[] = "@@ TolvanOCX组件包装支持库";
const char kSeparator[] = "------------------------------------------------------------";

// The explanatory block after the header line; no line of it starts with a
// marker, so a reader never takes it for one.
const char* const kExplanation[] = {
    "",
    "记录格式说明：",
    "  “@@ LANG = xxxx”：记录翻译用语言的种类，必须在首部，不要更改。",
    "  “@@ CLSID = xxxx”：记录OCX组件的CLSID，不要更改。",
    "  “@@ EVENT_IID = xxxx”：记录OCX组件默认事件接口的IID，不要更改。",
    "  “@@ METHOD_IID = xxxx”：记录OCX组件默认方法和属性接口的IID，不要更改。",
    "  “@@ 组件名 = xxxx”：记录OCX组件的中文名称。",
    "  “@@ 组件说明信息:”：记录OCX组件的中文说明信息（从下行首直到下一标志处）。",
    "  “@@ 常量”：标志常量翻译表的开始。",
    "  “@@ 属性”：标志属性翻译表的开始。",
    "  “@@ 事件”：标志事件翻译表的开始。",
    "  “@@ 方法”：标志方法翻译表的开始。",
    "               所有@@标志必须放在行首。",
    "  “##1”：表示某翻译项的开始，格式为“##1 项目原名 = 翻译后的名称”，",
    "           下行首直到下一标志处记录有关此项目的详细解释信息。",
    "  “##0”：记录被屏蔽的项目，被屏蔽项目将不会被包装支持库输出。",
    "           格式为“##0 项目原名”。",
};

// Markers are compared as prefixes at a line start. The two IID lines have no constant here
// because the reader steps over them as unknown lines.
const char kLangMarker[] = "@@ LANG";
const char kClsidMarker[] = "@@ CLSID";
const char kNameMarker[] = "@@ 组件名";
const char kDescriptionMarker[] = "@@ 组件说明信息";

struct Section {
  const char* marker;
  MemberKind kind;
};
// The writer emits the tables in this order; the reader takes them in whatever order they come.
const Section kSections[] = {
    {"@@ 常量", MemberKind::Constant},
    {"@@ 属性", MemberKind::Property},
    {"@@ 事件", MemberKind::Event},
    {"@@ 方法", MemberKind::Method},
};

const Section* SectionAt(const std::string& text, std::size_t pos) {
  for (const Section& section : kSections)
    if (StartsAt(text, pos, section.marker)) return &section;
  return nullptr;
}

// The start of the first "@@ CLSID" line at or after `from`, a line start
// past the first line, or npos.
std::size_t NextClassIdLine(const std::string& text, std::size_t from) {
  // A search from 0 cannot match the first line, since p > 0 fails there. This agrees with
  // ReadPackageText, which starts on the second line.
  for (std::size_t p = from; !IsTextEnd(text, p); p = NextLineStart(text, p))
    if (p > 0 && text[p - 1] == '\n' && StartsAt(text, p, kClsidMarker)) return p;
  return std::string::npos;
}

// Leading white space, an optional sign, then digits; no digits gives 0.
int ParseLanguageCode(const std::string& text) {
  std::size_t p = 0;
  while (p < text.size() && (text[p] == ' ' || (text[p] >= '\t' && text[p] <= '\r'))) ++p;
  bool negative = false;
  if (p < text.size() && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';
  long long value = 0;
  // Stops at the first other character, so " 2x" gives 2. Capping at each digit keeps a long
  // number from overflowing: 3000000000 becomes 2147483648, which is above INT_MAX, and the result
  // is 0.
  for (; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p) {
    value = value * 10 + (text[p] - '0');
    if (value > INT_MAX) value = static_cast<long long>(INT_MAX) + 1;  // stays out of range
  }
  if (negative) value = -value;
  if (value > INT_MAX || value < INT_MIN) return 0;
  return static_cast<int>(value);
}

}  // namespace

// A zero GUID becomes empty text, which leaves the IID line without a value.
std::string GuidText(const Guid& guid) {
  return guid.IsZero() ? std::string() : GuidToString(guid);
}

namespace {

void AppendLine(std::string& out, const char* a, const std::string& b = std::string()) {
  out += a;
  out += b;
  out += "\r\n";
}

}  // namespace

std::string WritePackageText(const ComponentInfo& component, const TranslationTable& table) {
  // Only an estimate to avoid regrowing the string: 4096 for the fixed text, and 16 per row for
  // the 11 bytes of mark, equals sign and line ends, with some to spare.
  std::size_t size = 4096 + component.description.size();
  for (const TranslationKind& kind : table)
    for (const TableRow& row : kind)
      size += row.key.size() + row.name.size() + row.description.size() + 16;
  std::string out;
  out.reserve(size);
  AppendLine(out, kHeaderLine);
  for (const char* line : kExplanation) AppendLine(out, line);
  AppendLine(out, "");
  AppendLine(out, kSeparator);
  AppendLine(out, "");
  // Must come before the CLSID line: the reader refuses a LANG line after it.
  AppendLine(out, "@@ LANG = 1");
  AppendLine(out, "");
  AppendLine(out, "@@ CLSID = ", component.clsid);
  AppendLine(out, "");
  AppendLine(out, "@@ EVENT_IID = ", GuidText(component.eventModel.iid));
  AppendLine(out, "");
  AppendLine(out, "@@ METHOD_IID = ", GuidText(component.methodModel.iid));
  AppendLine(out, "");
  // Stands after the CLSID line because loading the control replaces the whole document, the name
  // included.
  AppendLine(out, "@@ 组件名 = ", component.name);
  AppendLine(out, "");
  AppendLine(out, "@@ 组件说明信息:");
  WriteBlockText(out, component.description);
  AppendLine(out, "");
  for (const Section& section : kSections) {
    const TranslationKind& kind = table[section.kind];
    if (kind.RowCount() == 0) continue;
    AppendLine(out, section.marker);
    AppendLine(out, kSeparator);
    AppendLine(out, "");
    // Each row's bytes in as few appends as they take: a package holds
    // thousands of rows.
    for (const TableRow& row : kind) {
      // Every state not above zero is written as ##0. The literals' lengths are given by hand and
      // must change with them.
      out.append(row.state > 0 ? "##1 " : "##0 ", 4);
      out += row.key;
      out.append(" = ", 3);
      out += row.name;
      out.append("\r\n", 2);
      WriteBlockText(out, row.description);
      out.append("\r\n", 2);
    }
  }
  return out;
}

PackageReadResult ReadPackageText(std::string text, const PackageReadHooks& hooks) {
  PackageReadResult result;
  Document& document = result.document;
  ComponentInfo& component = document.component;
  auto fail = [&result](std::string message) {
    result.document.Clear();
    result.outcome = Outcome::Failed(std::move(message));
    return std::move(result);
  };
  TerminateText(text);
  if (!StartsAt(text, 0, "@@ ")) return fail("指定文件不是组件包装支持库文件!");
  bool languageSeen = false;
  // A section marker or an item line read, and a marker line beyond ASCII
  // that is none of the format's: together the sign of a file not read as
  // what it is (its markers in another encoding).
  bool formatLineSeen = false;
  bool strangeMarker = false;
  int section = -1;
  // The header line itself is never scanned, whatever text follows "@@ ",
  // and however short it is: the scan starts on the second line.
  std::size_t p = NextLineStart(text, 0);
  while (!IsTextEnd(text, p)) {
    if (text[p - 1] != '\n') {
      p = NextLineStart(text, p);
      continue;
    }
    if (StartsAt(text, p, kLangMarker)) {
      if (languageSeen) return fail("语言指定标记位置错误!");
      Assignment line = SplitAssignment(text, p);
      std::string message;
      if (!hooks.checkLanguage(text, ParseLanguageCode(line.value), &message)) return fail(message);
      languageSeen = true;
      p = line.end;
    } else if (StartsAt(text, p, kClsidMarker)) {
      languageSeen = true;  // no LANG line means language 1
      // A later CLSID line names the control instead; items before it
      // would only be laid over a control that is thrown away.
      if (NextClassIdLine(text, NextLineStart(text, p)) != std::string::npos) {
        p = NextLineStart(text, p);
        continue;
      }
      Assignment line = SplitAssignment(text, p);
      LoadedControl loaded = hooks.loadControl(line.value);
      if (!loaded.outcome.ok()) {
        result.loadFailed = true;
        return fail(loaded.outcome.message);
      }
      document = std::move(loaded.document);
      p = line.end;
    } else if (StartsAt(text, p, kNameMarker)) {
      Assignment line = SplitAssignment(text, p);
      component.name = line.value;
      p = line.end;
    } else if (StartsAt(text, p, kDescriptionMarker)) {
      std::size_t lineEnd = p + std::strlen(kDescriptionMarker);
      while (!IsTextEnd(text, lineEnd) && text[lineEnd] != '\r' && text[lineEnd] != '\n') ++lineEnd;
      BlockText block = ReadBlockText(text, lineEnd);
      component.description = block.text;
      p = block.resume;
    } else if (const Section* found = SectionAt(text, p)) {
      formatLineSeen = true;
      section = static_cast<int>(found->kind);
      p += std::strlen(found->marker);
    } else if ((StartsAt(text, p, "##1") || StartsAt(text, p, "##0")) && section >= 0 &&
               document.Loaded()) {
      formatLineSeen = true;
      ItemState state = text[p + 2] == '1' ? kOn : kOff;
      Assignment line = SplitAssignment(text, p + 3);
      BlockText block = ReadBlockText(text, line.end);
      TranslationKind& kind = document.table[static_cast<MemberKind>(section)];
      // The first row of an equal key takes the item.
      int found = kind.FindRow(line.name);
      if (hooks.onItem)
        hooks.onItem(static_cast<MemberKind>(section), line.name, line.value, block.text, state,
                     found >= 0);
      if (found >= 0) {
        TableRow& row = kind.Row(found);
        // A name the file holds is the user's, unless it is the very one
        // the load proposed for the row: then it was never confirmed.
        row.suggested = row.suggested && row.name == line.value;
        row.name = line.value;
        row.description = block.text;
        if (row.state != kUnsupported) row.state = state;
      }
      p = block.resume;
    } else {
      const std::size_t next = NextLineStart(text, p);
      if (StartsAt(text, p, "@@"))
        for (std::size_t i = p; i < next && !strangeMarker; ++i)
          strangeMarker = static_cast<unsigned char>(text[i]) >= 0x80;
      p = next;
    }
  }
  if (!formatLineSeen && strangeMarker)
    return fail(
        "指定包装文件中找不到任何翻译表（“@@ 属性”等标志行或“##1”“##0”项目行），"
        "也许它的编码无法识别；文件没有被读入。");
  if (!document.Loaded()) return fail("指定包装文件无效!");
  return result;
}

std::string PackageClassId(std::string text) {
  TerminateText(text);
  std::size_t last = std::string::npos;
  // Keeps the last CLSID line, the same one ReadPackageText loads, so both agree on the control
  // when a file has several.
  for (std::size_t p = NextClassIdLine(text, 0); p != std::string::npos;
       p = NextClassIdLine(text, NextLineStart(text, p)))
    last = p;
  return last == std::string::npos ? std::string() : SplitAssignment(text, last).value;
}

}  // namespace ocx
