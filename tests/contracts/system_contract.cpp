// What every system port converts: UTF-8 and UTF-16 text to GBK, saying
// whether anything was lost on the way; and the user's folders it names.
#include <string>

#include "contracts/port_contracts.h"
#include "path/path.h"

namespace ocx::contracts {
namespace {

// "中文 text" in each encoding (the GBK form is what a narrow literal here
// compiles to).
const std::string kGbk("\xD6\xD0\xCE\xC4 text");
const std::string kUtf8("\xE4\xB8\xAD\xE6\x96\x87 text");
const std::string kUtf16Le("\x2D\x4E\x87\x65 \0t\0e\0x\0t\0", 14);
const std::string kUtf16Be("\x4E\x2D\x65\x87\0 \0t\0e\0x\0t", 14);

using SystemCase = Contract<SystemRig>;

TEST_P(SystemCase, ConvertsUnicodeToGbkAndTellsWhatWasLost) {
  struct Case {
    TextEncoding from;
    std::string bytes;
    bool intact;
    std::string gbk;  // empty: only its ends are known (see below)
  };
  const Case cases[] = {
      {TextEncoding::Utf8, kUtf8, true, kGbk},
      {TextEncoding::Utf16Le, kUtf16Le, true, kGbk},
      {TextEncoding::Utf16Be, kUtf16Be, true, kGbk},
      {TextEncoding::Gbk, kGbk, true, kGbk},
      // A character GBK lacks, and malformed input: converted around, reported.
      {TextEncoding::Utf8, "a\xF0\x9F\x98\x80z", false, ""},
      {TextEncoding::Utf8, "a\xFFz", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    std::string gbk;
    EXPECT_EQ(rig().System().ConvertToGbk(c.from, c.bytes, &gbk), c.intact);
    if (!c.gbk.empty()) {
      EXPECT_EQ(gbk, c.gbk);
    } else {
      ASSERT_GE(gbk.size(), 2u);
      EXPECT_EQ(gbk.front(), 'a');
      EXPECT_EQ(gbk.back(), 'z');
    }
  }
  std::string gbk;
  rig().System().ConvertToGbk(TextEncoding::Utf8, "a\xF0\x9F\x98\x80z", &gbk);
  EXPECT_NE(gbk.find('?'), std::string::npos) << "what GBK lacks becomes '?'";
  // UTF-16 of an odd number of bytes: the stray byte is lost.
  EXPECT_FALSE(rig().System().ConvertToGbk(TextEncoding::Utf16Le, std::string("a\0b", 3), &gbk));
}

TEST_P(SystemCase, ConvertsGbkToUnicodeAndBack) {
  struct Case {
    TextEncoding to;
    std::string bytes;
  };
  const Case cases[] = {{TextEncoding::Utf8, kUtf8},
                        {TextEncoding::Utf16Le, kUtf16Le},
                        {TextEncoding::Utf16Be, kUtf16Be},
                        {TextEncoding::Gbk, kGbk}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.to));
    std::string bytes;
    EXPECT_TRUE(rig().System().ConvertFromGbk(c.to, kGbk, &bytes));
    EXPECT_EQ(bytes, c.bytes);
  }
  // A lead byte without its second byte is no GBK character.
  std::string bytes;
  EXPECT_FALSE(rig().System().ConvertFromGbk(TextEncoding::Utf8, "a\xD6", &bytes));
}

TEST_P(SystemCase, TheUsersFoldersAreFullPathsEndingInABackslash) {
  const std::string appData = rig().System().AppDataDirectory();
  const std::string documents = rig().System().DocumentsDirectory();
  for (const std::string& folder : {appData, documents}) {
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '\\') << folder;
    EXPECT_TRUE(IsAbsoluteWindowsPath(folder)) << folder;
  }
  EXPECT_NE(appData, documents);
}

INSTANTIATE_TEST_SUITE_P(System, SystemCase, testing::ValuesIn(SystemRigs()), RigName<SystemRig>);

}  // namespace
}  // namespace ocx::contracts
