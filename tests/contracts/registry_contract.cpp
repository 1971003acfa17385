// What every registry port reads: default values without the NULs some
// installers store after them, subkeys by index, and nothing where there is
// no key; and where a server's writes to HKEY_CLASSES_ROOT land while they
// are sent to the current user.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "contracts/port_contracts.h"

namespace ocx::contracts {
namespace {

using RegistryCase = Contract<RegistryRig>;

// The cases write keys through the rig, below a root of the test's own, and read them back through
// the port, holding each open key in a UniqueRegistryKey. Subkeys are reached either by their path
// from the root or relative to a key already open, and both ways must agree. The last case leaves
// that root for a class key and follows writes made before and during a redirection, which lasts
// from RedirectClassesToUser until RestoreClassesRoot.
TEST_P(RegistryCase, DefaultValueEndsAtItsFirstNul) {
  rig().SetDefault("{x}\\InprocServer32", "C:\\gauge.ocx", 2);
  RegistryPort& registry = rig().Registry();
  UniqueRegistryKey key =
      OpenKeyHeld(registry, RegistryRoot::CurrentUser, 0, rig().Root() + "\\{x}");
  ASSERT_TRUE(key);
  std::string value;
  ASSERT_TRUE(registry.QueryDefaultValue(key.get(), "InprocServer32", &value));
  // Comparing std::string counts embedded NULs: with the two stored after the text the value would
  // be 14 bytes long, not 12.
  EXPECT_EQ(value, "C:\\gauge.ocx");
  EXPECT_FALSE(registry.QueryDefaultValue(key.get(), "LocalServer32", &value));
}

TEST_P(RegistryCase, SubkeysAreListedByIndexAndMissingKeysDoNotOpen) {
  rig().SetDefault("{x}\\InprocServer32", "C:\\gauge.ocx", 0);
  RegistryPort& registry = rig().Registry();
  UniqueRegistryKey key =
      OpenKeyHeld(registry, RegistryRoot::CurrentUser, 0, rig().Root() + "\\{x}");
  ASSERT_TRUE(key);
  std::string name;
  ASSERT_TRUE(registry.EnumKey(key.get(), 0, &name));
  EXPECT_EQ(name, "InprocServer32");
  // An index past the last subkey answers false, which is what ends a loop over the subkeys.
  EXPECT_FALSE(registry.EnumKey(key.get(), 1, &name));
  EXPECT_TRUE(OpenKeyHeld(registry, RegistryRoot::CurrentUser, key.get(), "inprocserver32"))
      << "key names compare without case";
  EXPECT_FALSE(OpenKeyHeld(registry, RegistryRoot::CurrentUser, 0, rig().Root() + "\\{y}"));
}

TEST_P(RegistryCase, AnOpenKeyTellsItsNameAsStoredWhateverCaseOpenedIt) {
  rig().SetDefault("{Ab-Cd}\\InprocServer32", "C:\\gauge.ocx", 0);
  RegistryPort& registry = rig().Registry();
  // Opened in another letter case than it was created with, so a port that merely hands back the
  // path it was given fails below.
  UniqueRegistryKey key =
      OpenKeyHeld(registry, RegistryRoot::CurrentUser, 0, rig().Root() + "\\{aB-cD}");
  ASSERT_TRUE(key);
  std::string name;
  ASSERT_TRUE(registry.StoredName(key.get(), &name));
  // Only the last part of the path, without the root above it.
  EXPECT_EQ(name, "{Ab-Cd}");
  UniqueRegistryKey sub =
      OpenKeyHeld(registry, RegistryRoot::CurrentUser, key.get(), "INPROCSERVER32");
  ASSERT_TRUE(sub);
  ASSERT_TRUE(registry.StoredName(sub.get(), &name));
  EXPECT_EQ(name, "InprocServer32");
}

TEST_P(RegistryCase, NamesAndValuesAreReadWholeAndInGbk) {
  // The name of 120 characters and the value of 700 would be cut short by a small fixed buffer.
  const std::string longName(120, 'k');
  rig().SetDefault("short", "控件 Name", 0);
  rig().SetDefault(longName, std::string(700, 'v'), 0);
  rig().CreateKey("nodefault");
  rig().SetValue("short", "Path", "C:\\安装");
  RegistryPort& registry = rig().Registry();
  UniqueRegistryKey key = OpenKeyHeld(registry, RegistryRoot::CurrentUser, 0, rig().Root());
  ASSERT_TRUE(key);
  std::vector<std::string> names;
  std::string name;
  // Nothing may add or delete subkeys during this loop, as the indices could shift and a name be
  // skipped or read twice.
  for (std::uint32_t i = 0; registry.EnumKey(key.get(), i, &name); ++i) names.push_back(name);
  // The order in which a port lists subkeys is left open, so the names are sorted before
  // comparing.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{longName, "nodefault", "short"}));

  std::string value;
  ASSERT_TRUE(registry.QueryDefaultValue(key.get(), "short", &value));
  EXPECT_EQ(value, "控件 Name");
  ASSERT_TRUE(registry.QueryDefaultValue(key.get(), longName, &value));
  EXPECT_EQ(value, std::string(700, 'v'));
  // Filled beforehand to show that the port empties the text itself when there is no default
  // value.
  value = "stale";
  ASSERT_TRUE(registry.QueryDefaultValue(key.get(), "nodefault", &value));
  EXPECT_EQ(value, "") << "a key without a default value reads as empty";
  // A missing key fails, whereas the existing key without a default value above succeeds with
  // empty text.
  EXPECT_FALSE(registry.QueryDefaultValue(key.get(), "missing", &value));

  UniqueRegistryKey sub = OpenKeyHeld(registry, RegistryRoot::CurrentUser, key.get(), "SHORT");
  ASSERT_TRUE(sub);
  // An empty subkey name reads the default value of the open key itself.
  ASSERT_TRUE(registry.QueryDefaultValue(sub.get(), "", &value));
  EXPECT_EQ(value, "控件 Name");
  ASSERT_TRUE(registry.QueryValue(sub.get(), "Path", 260, &value));
  EXPECT_EQ(value, "C:\\安装");
  // Three ASCII bytes and two GBK characters of two bytes each make 7; the size passed must also
  // hold the closing NUL.
  EXPECT_FALSE(registry.QueryValue(sub.get(), "Path", 7, &value)) << "7 bytes of text need 8";
  EXPECT_TRUE(registry.QueryValue(sub.get(), "PATH", 260, &value)) << "names compare without case";
  EXPECT_FALSE(registry.QueryValue(sub.get(), "Missing", 260, &value));
  EXPECT_FALSE(OpenKeyHeld(registry, RegistryRoot::CurrentUser, key.get(), "missing"));
}

TEST_P(RegistryCase, WritesToTheClassesGoToTheUserOnlyWhileRedirected) {
  RegistryPort& registry = rig().Registry();
  const std::string key = rig().ClassKey();
  // Written before the redirection, so it must show up neither in the redirected view nor among
  // the user's classes.
  rig().WriteClass("machine", "the machine's");
  ASSERT_TRUE(registry.RedirectClassesToUser());
  // The same rig call as before; only the redirection now in force sends it elsewhere.
  rig().WriteClass("user", "the user's");
  {
    // While redirected HKEY_CLASSES_ROOT is the user's classes, nothing else.
    UniqueRegistryKey classes = OpenKeyHeld(registry, RegistryRoot::ClassesRoot, 0, key);
    // This key was opened under the redirection and is closed at the end of the block, before the
    // redirection is lifted.
    ASSERT_TRUE(classes);
    std::string name, value;
    ASSERT_TRUE(registry.EnumKey(classes.get(), 0, &name));
    EXPECT_EQ(name, "user");
    EXPECT_FALSE(registry.EnumKey(classes.get(), 1, &name));
    EXPECT_FALSE(registry.QueryDefaultValue(classes.get(), "machine", &value));
  }
  // Without this the ClassesRoot key opened below would still be the user's, and "machine" would
  // not be found in it.
  registry.RestoreClassesRoot();

  std::string value;
  // Reads the user's classes at their real place, which does not depend on any redirection.
  UniqueRegistryKey user =
      OpenKeyHeld(registry, RegistryRoot::CurrentUser, 0, "Software\\Classes\\" + key);
  ASSERT_TRUE(user);
  ASSERT_TRUE(registry.QueryDefaultValue(user.get(), "user", &value));
  EXPECT_EQ(value, "the user's");
  EXPECT_FALSE(registry.QueryDefaultValue(user.get(), "machine", &value));
  UniqueRegistryKey classes = OpenKeyHeld(registry, RegistryRoot::ClassesRoot, 0, key);
  ASSERT_TRUE(classes);
  ASSERT_TRUE(registry.QueryDefaultValue(classes.get(), "machine", &value));
  EXPECT_EQ(value, "the machine's");
  // Whether HKEY_CLASSES_ROOT shows the user's key beside it differs: Windows
  // merges the user's classes in, Wine 8 does not (the fake's own test has it).
}

// The rig's name becomes part of each test's name, so GoogleTest needs it to be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Registry, RegistryCase, testing::ValuesIn(RegistryRigs()),
                         RigName<RegistryRig>);

}  // namespace
}  // namespace ocx::contracts
