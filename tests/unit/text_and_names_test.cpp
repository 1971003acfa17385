// GBK text handling and the shared record operations.
#include <gtest/gtest.h>

#include "text/gbk.h"
#include "typemodel/model_records.h"

namespace ocx {
namespace {

// "俓" is 0x81 0x5C in GBK: its second byte is a backslash.
const std::string kTrailBackslash = "\x81\x5C";

TEST(GbkText, SearchesStepOverDoubleByteCharacters) {
  std::string text = "a" + kTrailBackslash + "b";
  EXPECT_EQ(gbk::FindLast(text, '\\'), std::string::npos);
  EXPECT_EQ(gbk::Count(text, '\\'), 0);
  EXPECT_EQ(gbk::FindLast("a\\b\\c", '\\'), 3u);
  EXPECT_EQ(gbk::Count("I.M.P", '.'), 2);
}

// The last search runs from the end: whether a byte is the second of a pair
// depends on the lead bytes before it, however many there are.
TEST(GbkText, FindLastCountsTheLeadBytesBeforeAMatch) {
  struct Case {
    std::string text;
    std::size_t expected;
  };
  const std::size_t none = std::string::npos;
  const Case cases[] = {
      {"\\\\" + kTrailBackslash, 1},                  // the last backslash is a second byte
      {"\\" + kTrailBackslash + kTrailBackslash, 0},  // so are both of these
      {"\\\\\x81\x81\\", 4},                          // two leads pair up: a backslash of its own
      {"\x81\x81\x81\\", none},                       // three: the third takes it
      {"\\\x81", 0},                                  // a lone lead byte at the end is a character
      {"\\", 0},
      {"", none},
  };
  for (const Case& c : cases) EXPECT_EQ(gbk::FindLast(c.text, '\\'), c.expected) << c.text;
}

TEST(GbkText, TrimRemovesAsciiWhiteSpaceOnly) {
  EXPECT_EQ(gbk::Trim(" \t\r\n标题 \v\f"), "标题");
  EXPECT_EQ(gbk::Trim("   "), "");
  // A double-byte character whose second byte is 0x20..0x0D range never
  // occurs in GBK, but one ending in 0x5C must survive at the end.
  EXPECT_EQ(gbk::Trim(kTrailBackslash + " "), kTrailBackslash);
}

TEST(GbkText, CaseInsensitiveComparisonLeavesDoubleBytesAlone) {
  EXPECT_TRUE(gbk::EqualsNoCase("{abcdef01-0000}", "{ABCDEF01-0000}"));
  EXPECT_FALSE(gbk::EqualsNoCase("abc", "abd"));
  // 0xC1 0x41 and 0xC1 0x61 are different characters, not letter cases.
  EXPECT_FALSE(gbk::EqualsNoCase("\xC1\x41", "\xC1\x61"));
  EXPECT_EQ(gbk::LastChars("帮助.CHM", 4), ".CHM");
  EXPECT_EQ(gbk::LastChars("a.c", 4), "a.c");
}

TEST(ModelRecords, ShortName) {
  EXPECT_EQ(ShortName("I.M.P"), "P");
  EXPECT_EQ(ShortName("Caption"), "Caption");
  EXPECT_EQ(ShortName("I.M."), "");
}

TEST(ModelRecords, SameTypeComparesVtAndFontPictureOnly) {
  TypeSpec font, plain, color, i4;
  font.vt = plain.vt = VT_DISPATCH;
  font.flags = kTypeFont;
  EXPECT_FALSE(SameType(font, plain));
  color.vt = i4.vt = VT_I4;
  color.flags = kTypeColor | kTypeOut | kTypeHasDefault;
  color.pointerDepth = 1;
  color.enumRef = 7;
  EXPECT_TRUE(SameType(color, i4));
}

TEST(ModelRecords, ClearingDropsEveryMemberAndResetsIdentity) {
  InterfaceModel model;
  model.members.emplace_back();
  model.members.emplace_back();  // as a read that failed half-way leaves its last one
  model.iid.data1 = 42;
  model.name = "_DGauge";
  model.Clear();
  EXPECT_EQ(model.MemberCount(), 0);
  EXPECT_TRUE(model.iid.IsZero());
  EXPECT_EQ(model.name, "");

  TypeSpec spec;
  spec.vt = VT_BSTR;
  spec.flags = kTypeHasDefault;
  spec.pointerDepth = 2;
  spec.Reset();
  EXPECT_EQ(spec.vt, VT_ERROR);
  EXPECT_EQ(spec.flags, 0u);
  EXPECT_EQ(spec.pointerDepth, 0);
}

TEST(ModelRecords, EnumTypeOfWithoutReferenceTouchesNothing) {
  TypeSpec spec;
  EXPECT_FALSE(EnumTypeOf(nullptr, spec));
}

TEST(GuidTextForm, RoundTripsAndRejectsMalformedText) {
  Guid g;
  ASSERT_TRUE(GuidFromString("{a1b2c3d4-e5f6-4a7b-8c9d-0e1f2a3b4c5d}", &g));
  EXPECT_EQ(GuidToString(g), "{A1B2C3D4-E5F6-4A7B-8C9D-0E1F2A3B4C5D}");
  EXPECT_FALSE(GuidFromString("A1B2C3D4-E5F6-4A7B-8C9D-0E1F2A3B4C5D", &g));
  EXPECT_FALSE(GuidFromString("{A1B2C3D4-E5F6-4A7B-8C9D-0E1F2A3B4C5G}", &g));
}

}  // namespace
}  // namespace ocx
