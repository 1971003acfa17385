/*
 * Builds the list of warnings about names and descriptions, and the short texts about characters
 * GBK cannot hold. CheckNames goes through the document once: findings about the component go in
 * first, then those about the table rows, kind by kind. The helpers before it settle a row's role,
 * whether it is shipped, which rows its name can clash with and how the user sees it. The document
 * is only read; a finding carries the kind and row by which a caller can reach the item.
 */
#include "editing/name_checks.h"

#include <cstdio>
#include <map>
#include <utility>

#include "text/gbk.h"

namespace ocx {

namespace {

enum class CheckedRole { Member, Parameter, Constant };

// A role other than Parameter or Constant is treated as a member, so a new RowRole falls under the
// member rules until it gets a case here.
CheckedRole RoleOf(const TableRow& row) {
  switch (row.role) {
    case RowRole::Parameter:
      return CheckedRole::Parameter;
    case RowRole::Constant:
      return CheckedRole::Constant;
    default:
      return CheckedRole::Member;
  }
}

// The key without its interface or enumeration name where that says
// nothing to the user: "Add.Index" for a parameter, "Style" for a member.
std::string ShownKey(CheckedRole role, const TranslationKind& rows, int r) {
  const TableRow& row = rows.Row(r);
  // A parameter without a parent row skips this branch and shows its own short key, so row -1 is
  // never looked up.
  if (role == CheckedRole::Parameter && row.parent >= 0)
    return std::string(rows.Row(row.parent).ShortKey()) + "." + std::string(row.ShortKey());
  if (role != CheckedRole::Constant) return std::string(row.ShortKey());
  return row.key;
}

// The kind matters for members alone: a parameter in the method table is called 参数, not by the
// name of the method kind.
const char* RoleName(CheckedRole role, MemberKind kind) {
  switch (role) {
    case CheckedRole::Parameter:
      return "参数";
    case CheckedRole::Constant:
      return "常量";
    default:
      return MemberKindName(kind);
  }
}

// A parameter with the shown key Add.Index and the name 序号 reads 参数 Add.Index“序号”; while the name
// is empty the quotes are left out too.
std::string Label(CheckedRole role, MemberKind kind, const TranslationKind& rows, int r) {
  const TableRow& row = rows.Row(r);
  std::string label = std::string(RoleName(role, kind)) + " " + ShownKey(role, rows, r);
  if (!row.name.empty()) label += "“" + row.name + "”";
  return label;
}

bool IsAsciiPunctuation(unsigned char c) {
  // The underscore is part of a name in nearly every language.
  if (c == '_') return false;
  // The ranges are the printable ASCII characters without letters, digits and the blank, which
  // HasInnerSpace looks for. The range 0x5B to 0x60 spans the underscore, so the test above has to
  // come first.
  return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
         (c >= 0x7B && c <= 0x7E);
}

// The first ASCII punctuation character of the name, or 0; a "?" that
// stands for a lost character is said as such.
char FirstPunctuation(const std::string& name, bool lostInName) {
  // Steps by whole characters, because the second byte of a GBK character can lie in the ASCII
  // range: 0x5C there is half a character, not a backslash.
  for (std::size_t i = 0; i < name.size(); i += gbk::CharLength(name, i)) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    // With a known loss in the name each "?" is passed over, as LostCharacters reports it, and the
    // search goes on: "?a-b" gives "-".
    if (c == '?' && lostInName) continue;
    if (gbk::CharLength(name, i) == 1 && IsAsciiPunctuation(c)) return static_cast<char>(c);
  }
  return 0;
}

bool HasInnerSpace(const std::string& name) {
  // A blank at the start or end of the name counts as well; the loop makes no exception for its
  // position.
  for (std::size_t i = 0; i < name.size(); i += gbk::CharLength(name, i))
    if (gbk::CharLength(name, i) == 1 && gbk::IsSpace(static_cast<unsigned char>(name[i])))
      return true;
  return false;
}

// A description the user has not touched: the control's own documentation
// is English, so a text without one Chinese character and with a letter.
bool IsEnglishOnly(const std::string& description) {
  bool letter = false;
  for (unsigned char c : description) {
    // The first byte of a two-byte GBK character is above 0x80, so one such byte settles the
    // answer. Text without letters, empty or "100%", ends as false.
    if (c >= 0x80) return false;
    letter = letter || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  }
  return letter;
}

// A line of the description that the package reader takes for a marker.
bool HasMarkerLine(const std::string& description) {
  std::size_t start = 0;
  while (start < description.size()) {
    // A search by byte works here: the second byte of a GBK character is 0x40 or above, so it
    // cannot be taken for a newline.
    std::size_t end = description.find('\n', start);
    std::string_view line(description.data() + start,
                          (end == std::string::npos ? description.size() : end) - start);
    // The marker counts only at the very start of a line: "a\n@@b" is found on the second pass, "a
    // @@b" is not. On a shorter line substr returns what there is and does not throw.
    if (line.substr(0, 2) == "@@" || line.substr(0, 2) == "##") return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

// A parameter needs both its own state and its member's to be kOn; without a parent row its own
// state decides. Unsupported rows fail the first test, as it asks for kOn.
bool Shipped(const TranslationKind& rows, CheckedRole role, int row) {
  if (rows.Row(row).state != kOn) return false;
  if (role != CheckedRole::Parameter) return true;
  const int member = rows.Row(row).parent;
  return member < 0 || rows.Row(member).state == kOn;
}

// The group within which two equal names clash: the kind for members, the
// enumeration for constants, the member for parameters.
std::string GroupOf(CheckedRole role, const TranslationTable& table, const TableRow& row) {
  // The result is half of the map key in CheckNames. A member's empty group cannot equal a
  // parameter's number, such as "7" for the member in row 7, so both can share one map per kind.
  // For a constant, `parent` is the index of an enumeration, not a row.
  switch (role) {
    case CheckedRole::Member:
      return "";
    case CheckedRole::Constant:
      return row.parent < 0 ? std::string() : table.Enumeration(row.parent).name;
    default:
      return std::to_string(row.parent);
  }
}

}  // namespace

std::string LostCharactersText(const std::vector<std::uint32_t>& lost) {
  if (lost.empty()) return std::string();
  // "U+", at most eight hex digits of a 32-bit value and the closing zero make eleven bytes, so
  // the buffer holds them. Short values are padded: 0xE9 becomes U+00E9.
  char first[16];
  std::snprintf(first, sizeof first, "U+%04X", static_cast<unsigned>(lost.front()));
  if (lost.size() == 1) return first;
  // The number counts all the lost characters, the one shown included.
  return std::string(first) + " 等 " + std::to_string(lost.size()) + " 个字符";
}

std::string TypingWarning(const std::vector<std::uint32_t>& name,
                          const std::vector<std::uint32_t>& description) {
  // When both texts lost characters the line speaks of the name; the description gets its turn
  // once the name has no loss.
  const bool inName = !name.empty();
  if (!inName && description.empty()) return std::string();
  return std::string(inName ? "名称" : "说明") + "中 " +
         LostCharactersText(inName ? name : description) + " 存不进GBK，将成“?”";
}

std::vector<NameCheck> CheckNames(const Document& document, const std::vector<LostText>& lost) {
  std::vector<NameCheck> checks;
  // Points into `lost`, which must outlive the map. Entries without characters are not put in, so
  // finding a row here means that its name or description lost something.
  std::map<std::pair<MemberKind, int>, std::vector<const LostText*>> lostByRow;
  const ComponentInfo& component = document.component;
  auto addComponent = [&](NameIssue issue, const std::string& what, bool inDescription) {
    std::string label = "组件";
    if (!component.name.empty()) label += "“" + component.name + "”";
    // The component has no member kind and Constant merely fills the field, so test `row` for
    // kComponentRow before using `kind`.
    checks.push_back(NameCheck{issue, MemberKind::Constant, kComponentRow, -1, inDescription,
                               label + "：" + what});
  };
  for (const LostText& text : lost) {
    if (text.lost.empty()) continue;
    if (text.row == kComponentRow)
      addComponent(NameIssue::LostCharacters,
                   std::string(text.description ? "说明" : "名称") + "中的 " +
                       LostCharactersText(text.lost) + " 不能存为 GBK，已成“?”",
                   text.description);
    else
      lostByRow[{text.kind, text.row}].push_back(&text);
  }
  if (IsEnglishOnly(component.description))
    addComponent(NameIssue::EnglishDescription, "说明仍是英文", true);
  if (HasMarkerLine(component.description))
    addComponent(NameIssue::MarkerLine, "说明中有一行以“@@”或“##”开头，载入时会在那里截断", true);

  for (int k = 0; k < kMemberKindCount; ++k) {
    const MemberKind kind = static_cast<MemberKind>(k);
    const TranslationKind& rows = document.table[kind];
    // First row of each name within its group.
    std::map<std::pair<std::string, std::string>, int> firstOfName;
    for (int r = 0; r < rows.RowCount(); ++r) {
      const TableRow& row = rows.Row(r);
      const CheckedRole role = RoleOf(row);
      // Comes before the name is recorded, so a switched-off row neither gets a finding nor makes
      // a shipped one look like a duplicate.
      if (!Shipped(rows, role, r)) continue;
      auto add = [&](NameIssue issue, const std::string& what, int sameAs = -1,
                     bool inDescription = false) {
        checks.push_back(NameCheck{issue, kind, r, sameAs, inDescription,
                                   Label(role, kind, rows, r) + "：" + what});
      };
      const std::string& name = row.name;
      auto found = lostByRow.find({kind, r});
      bool lostInName = false;
      if (found != lostByRow.end())
        for (const LostText* text : found->second) lostInName = lostInName || !text->description;
      if (!name.empty()) {
        // emplace leaves an existing entry alone, so later rows point back to the first: if rows
        // 2, 5 and 9 of one group share a name, 5 and 9 are reported, both with sameAs 2, and row
        // 2 is not.
        auto [at, first] =
            firstOfName.emplace(std::make_pair(GroupOf(role, document.table, row), name), r);
        if (!first) {
          const int other = at->second;
          const char* same = role == CheckedRole::Member     ? "与"
                             : role == CheckedRole::Constant ? "与同一枚举的"
                                                             : "与同一成员的";
          add(NameIssue::SameName,
              std::string(same) + RoleName(role, kind) + " " + ShownKey(role, rows, other) +
                  " 同名",
              other);
        }
        if (HasInnerSpace(name)) add(NameIssue::Space, "名称中有空格");
        if (char c = FirstPunctuation(name, lostInName)) {
          // Read back from a file, a "?" is most often a character GBK lacked.
          add(NameIssue::Punctuation, c == '?' ? "名称中有“?”，可能是存不进GBK的字符变成的"
                                               : std::string("名称中有 ASCII 标点“") + c + "”");
        }
        if (static_cast<unsigned char>(name[0]) >= '0' &&
            static_cast<unsigned char>(name[0]) <= '9')
          add(NameIssue::LeadingDigit, "名称以数字开头");
      }
      if (found != lostByRow.end()) {
        for (const LostText* text : found->second)
          add(NameIssue::LostCharacters,
              std::string(text->description ? "说明" : "名称") + "中的 " +
                  LostCharactersText(text->lost) + " 不能存为 GBK，已成“?”",
              -1, text->description);
      }
      // A constant's description cannot be edited in the window.
      if (role != CheckedRole::Constant && IsEnglishOnly(row.description))
        add(NameIssue::EnglishDescription, "说明仍是英文", -1, true);
      if (HasMarkerLine(row.description))
        add(NameIssue::MarkerLine, "说明中有一行以“@@”或“##”开头，载入时会在那里截断", -1, true);
    }
  }
  return checks;
}

}  // namespace ocx
