// Windows paths judged and taken apart as GBK texts: what counts as a full
// path, and the names a server file's path gives.
#include <gtest/gtest.h>

#include <string>

#include "path/path.h"
#include "path/path_parts.h"

namespace ocx {
namespace {

// "俓" is 0x81 0x5C in GBK: its second byte is a backslash.
const std::string kTrailBackslash = "\x81\x5C";

// A full path needs more than a drive or a server name. "C:" and "C:Tolvan" lack the separator
// after the colon, and Windows reads such paths against that drive's current folder. "1:\\x" fails
// because a drive is a letter. A network path needs both names filled: "\\\\server\\" has an empty
// share and "\\\\\\share" an empty server.
TEST(IsAbsoluteWindowsPathTest, DriveAndBackslashOrServerAndShare) {
  struct Case {
    std::string path;
    bool absolute;
  };
  const Case cases[] = {
      {"C:\\Tolvan", true},
      {"d:\\", true},
      {"C:/Tolvan", true},
      {"\\\\server\\share", true},
      {"\\\\server\\share\\dir\\file.opk", true},
      {"\\\\服务器\\共享", true},
      {"C:", false},
      {"C:Tolvan", false},
      {"\\Tolvan", false},
      {"\\\\server", false},
      {"\\\\server\\", false},
      {"\\\\\\share", false},
      {"Tolvan\\bin", false},
      {"1:\\x", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsAbsoluteWindowsPath(c.path), c.absolute) << c.path;
}

struct NameCase {
  const char* serverPath;
  const char* packageName;
};

class PackageNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(PackageNameTest, ServerPathGivesProposedPackageName) {
  // The folder goes first, so a dot in it can't be taken for the extension's:
  // "C:\\Lib\\ver1.2\\abc" becomes "abc", then "abc.opk".
  EXPECT_EQ(ReplaceExtension(FileNameOf(GetParam().serverPath), "opk"), GetParam().packageName);
}

// The last dot starts the extension, so "x.y.dll" keeps "x.y". An empty path still gets the
// extension, as ".opk". The final path ends in the byte 0x5C, but as the second half of a
// character, so its name is not empty.
INSTANTIATE_TEST_SUITE_P(Examples, PackageNameTest,
                         ::testing::Values(NameCase{"C:\\Windows\\System32\\abc.ocx", "abc.opk"},
                                           NameCase{"C:\\Lib\\ver1.2\\abc", "abc.opk"},
                                           NameCase{"x.y.dll", "x.y.opk"}, NameCase{"", ".opk"},
                                           NameCase{"C:\\控件\\"
                                                    "\x81\x5C"
                                                    ".ocx",
                                                    "\x81\x5C"
                                                    ".opk"},
                                           NameCase{"C:\\Lib\\abc"
                                                    "\x81\x5C",
                                                    "abc"
                                                    "\x81\x5C"
                                                    ".opk"}));

TEST(FileNames, ReplaceExtensionIgnoresDotsInFolders) {
  // Here the whole path goes in, and the last dot belongs to "ver1.2". A search for a dot that ran
  // past the last backslash would give "C:\\ver1.opk".
  EXPECT_EQ(ReplaceExtension("C:\\ver1.2\\abc", "opk"), "C:\\ver1.2\\abc.opk");
  EXPECT_EQ(ReplaceExtension("C:\\ver1.2\\abc.ocx", "opk"), "C:\\ver1.2\\abc.opk");
  // A split by single bytes would cut inside the character and leave "x.ocx".
  EXPECT_EQ(FileNameOf("C:\\dir\\" + kTrailBackslash + "x.ocx"), kTrailBackslash + "x.ocx");
  EXPECT_EQ(FileNameOf("C:\\dir\\"), "");
  EXPECT_EQ(TitleOf("C:\\Program Files\\ocxwrap\\ocxwrap.exe"), "ocxwrap");
}

}  // namespace
}  // namespace ocx
