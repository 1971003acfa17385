// What every registry port reads: default values without the NULs some
// installers store after them, subkeys by index, and nothing where there is
// no key.
#include <string>

#include "contracts/port_contracts.h"

namespace ocx::contracts {
namespace {

using RegistryCase = Contract<RegistryRig>;

TEST_P(RegistryCase, DefaultValueEndsAtItsFirstNul) {
  rig().SetDefault("{x}\\InprocServer32", "C:\\gauge.ocx", 2);
  RegistryPort& registry = rig().Registry();
  UniqueRegistryKey key =
      OpenKeyHeld(registry, RegistryRoot::CurrentUser, 0, rig().Root() + "\\{x}");
  ASSERT_TRUE(key);
  std::string value;
  ASSERT_TRUE(registry.QueryDefaultValue(key.get(), "InprocServer32", &value));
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
  EXPECT_FALSE(registry.EnumKey(key.get(), 1, &name));
  EXPECT_TRUE(OpenKeyHeld(registry, RegistryRoot::CurrentUser, key.get(), "inprocserver32"))
      << "key names compare without case";
  EXPECT_FALSE(OpenKeyHeld(registry, RegistryRoot::CurrentUser, 0, rig().Root() + "\\{y}"));
}

INSTANTIATE_TEST_SUITE_P(Registry, RegistryCase, testing::ValuesIn(RegistryRigs()),
                         RigName<RegistryRig>);

}  // namespace
}  // namespace ocx::contracts
