/*
 * Checks how the host's library folder is looked up and how a package's language code leads to
 * acceptance, conversion or refusal, with a headless registry and headless modules in place of the
 * real ones. HostLibraryDirectory takes the folder from the Path value under kHostKey, and for
 * code 3 CheckPackageLanguage needs the conversion library in that folder. The fixture's text and
 * message outlive a single check, so a test that makes several sees what earlier ones left there.
 */
#include <gtest/gtest.h>

#include "package/host_lookup.h"
#include "fakes/headless_ports.h"
#include "unit/package_test_support.h"

namespace ocx {
namespace {

using testing_support::kHostKey;

TEST(HostLibraryDirectoryTest, EndsWithOneBackslash) {
  struct Case {
    std::string value;
    std::string directory;
  };
  const Case cases[] = {
      {"D:\\Host\\lib", "D:\\Host\\lib\\"},
      {"D:\\Host\\lib\\", "D:\\Host\\lib\\"},
      {"\\\\server\\share\\lib", "\\\\server\\share\\lib\\"},
      // What is no full path is no host folder: files would go wherever the
      // current folder happens to be.
      {"", ""},
      {".", ""},
      {"lib", ""},
      {"\\", ""},
      {"\\lib", ""},
      {"D:", ""},
      {"D:lib", ""},
      // The last character is 0x95 0x5C: its second byte is no backslash.
      {"D:\\\x95\x5C", "D:\\\x95\x5C\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    HeadlessRegistry registry;
    registry.SetValue(RegistryRoot::CurrentUser, kHostKey, "Path", c.value);
    EXPECT_EQ(HostLibraryDirectory(registry), c.directory);
    // The lookup has to close the key it opened, also when it rejects the value.
    EXPECT_EQ(registry.OpenKeyCount(), 0);
  }
}

TEST(HostLibraryDirectoryTest, MissingKeyValueOrTooLongValueIsEmpty) {
  HeadlessRegistry none;
  EXPECT_EQ(HostLibraryDirectory(none), "");

  HeadlessRegistry noValue;
  noValue.CreateKey(RegistryRoot::CurrentUser, kHostKey);
  EXPECT_EQ(HostLibraryDirectory(noValue), "");
  EXPECT_EQ(noValue.OpenKeyCount(), 0);

  // The prefix has 3 characters, so the first path has 258 and comes back with its backslash as
  // 259. One more character would make 260 with the backslash, and the result is empty instead of
  // cut short.
  HeadlessRegistry longest, tooLong;
  longest.SetValue(RegistryRoot::CurrentUser, kHostKey, "Path", "C:\\" + std::string(255, 'a'));
  tooLong.SetValue(RegistryRoot::CurrentUser, kHostKey, "Path", "C:\\" + std::string(256, 'a'));
  EXPECT_EQ(HostLibraryDirectory(longest).size(), 259u);
  EXPECT_EQ(HostLibraryDirectory(tooLong), "");
}

class LanguageCheckTest : public ::testing::Test {
 protected:
  HeadlessRegistry registry;
  HeadlessModules modules;
  // 13 bytes of text and a NUL counted in the size, which gives the 14 checked after a conversion.
  std::string text = std::string("@@ LANG = 3\r\n", 13) + '\0';
  std::string message;

  void InstallHost() {
    registry.SetValue(RegistryRoot::CurrentUser, kHostKey, "Path", "C:\\Tolvan\\lib");
  }
  // A second call in the same test replaces the answer of the first.
  void AddLibrary(int result) {
    modules.Add("C:\\Tolvan\\lib\\hzswap.qlb").textFunctions["HzSwap"] = [result](char* t, int n) {
      EXPECT_EQ(n, 5);
      t[0] = '#';  // converts in place
      return result;
    };
  }
  bool Check(int code) { return CheckPackageLanguage(registry, modules, text, code, &message); }
};

TEST_F(LanguageCheckTest, MainlandAndEnglishNeedNoHost) {
  EXPECT_TRUE(Check(1));
  EXPECT_TRUE(Check(2));
  EXPECT_EQ(modules.codeLoads, 0);
}

// Host and library are both in place, so the refusal can only come from the code itself.
TEST_F(LanguageCheckTest, OtherCodesAreRefusedNamingBothLanguages) {
  InstallHost();
  AddLibrary(1);
  for (int code : {0, 4, -1}) {
    SCOPED_TRACE(code);
    EXPECT_FALSE(Check(code));
    EXPECT_EQ(message,
              "指定OPK文件所使用的翻译语言为“未知语言”，而当前系统仅支持“中文(大陆)”语言。");
  }
  EXPECT_EQ(modules.codeLoads, 0);  // the library is for code 3 only
}

TEST_F(LanguageCheckTest, TraditionalNeedsTheConversionLibrary) {
  const std::string refused =
      "指定OPK文件所使用的翻译语言为“中文(港台)”，而当前系统仅支持“中文(大陆)”语言。";
  InstallHost();
  EXPECT_FALSE(Check(3));  // no library in the host directory
  EXPECT_EQ(message, refused);

  AddLibrary(0);
  EXPECT_FALSE(Check(3));  // the library says no
  EXPECT_EQ(message, refused);

  // Any nonzero answer is meant to count as success, hence 7 and not 1. The message is cleared
  // because the refusal before left its text there.
  AddLibrary(7);
  message.clear();
  EXPECT_TRUE(Check(3));
  EXPECT_EQ(message, "");
  EXPECT_EQ(text[0], '#');              // rewritten in place
  EXPECT_EQ(text.size(), 14u);          // same length
  EXPECT_EQ(modules.OpenModules(), 0);  // never kept loaded
}

TEST_F(LanguageCheckTest, NoHostDirectoryRefusesWithoutLoadingByBareName) {
  // Registered without a folder, so joining an empty directory to the file name would find it; the
  // load count shows that this is not tried.
  modules.Add("hzswap.qlb").textFunctions["HzSwap"] = [](char*, int) { return 1; };
  EXPECT_FALSE(Check(3));
  EXPECT_EQ(modules.codeLoads, 0);
  EXPECT_NE(message.find("中文(港台)"), std::string::npos);
}

TEST(LanguageNameTest, Table) {
  EXPECT_EQ(LanguageName(1), "中文(大陆)");
  EXPECT_EQ(LanguageName(2), "英文");
  EXPECT_EQ(LanguageName(3), "中文(港台)");
  // Codes outside the table get this name, which the refusal messages then quote.
  EXPECT_EQ(LanguageName(99), "未知语言");
}

}  // namespace
}  // namespace ocx
