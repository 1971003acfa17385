// What every module port does: loads modules and files mapped as data,
// finds entry points and passes their results on, runs no code of a file
// mapped as data, and gives bitmap resources.
#include <string>

#include "contracts/port_contracts.h"
#include "resources/resource_ids.h"

namespace ocx::contracts {
namespace {

constexpr HResult kEFail = static_cast<HResult>(0x80004005u);

class ModulesCase : public Contract<ModulesRig> {
 protected:
  ModulePort& modules() { return rig().Modules(); }
  UniqueModule Load(const std::string& path) {
    return UniqueModule(modules().LoadModule(path), {&modules()});
  }
  UniqueModule LoadData(const std::string& path) {
    return UniqueModule(modules().LoadDataFile(path), {&modules()});
  }
};

TEST_P(ModulesCase, WhatIsNoModuleDoesNotLoad) {
  EXPECT_FALSE(Load("C:\\no\\such\\module.dll"));
  EXPECT_FALSE(LoadData("C:\\no\\such\\module.dll"));
  EXPECT_FALSE(Load(rig().NotAModule()));
}

TEST_P(ModulesCase, EntryPointsAreLookedUpAndTheirResultsPassedOn) {
  HResult result = 0;
  int number = 0;
  char text[] = "x";
  UniqueModule without = Load(rig().WithoutEntryPoints());
  ASSERT_TRUE(without);
  EXPECT_FALSE(modules().CallEntryPoint(without.get(), "DllRegisterServer", &result));
  EXPECT_FALSE(modules().CallTextFunction(without.get(), "HzSwap", text, 5, &number));

  UniqueModule failing = Load(rig().FailingEntryPoints());
  ASSERT_TRUE(failing);
  for (const char* entry : {"DllRegisterServer", "DllUnregisterServer"}) {
    result = 0;
    EXPECT_TRUE(modules().CallEntryPoint(failing.get(), entry, &result)) << entry;
    EXPECT_EQ(result, kEFail) << entry;
  }

  // Mapped as data (and not loaded as code meanwhile, which Windows would
  // hand out again), a module runs no code of its own.
  failing.reset();
  UniqueModule data = LoadData(rig().FailingEntryPoints());
  ASSERT_TRUE(data);
  EXPECT_FALSE(modules().CallEntryPoint(data.get(), "DllRegisterServer", &result));
}

TEST_P(ModulesCase, BitmapsComeFromAFileMappedAsData) {
  const std::string pictured = rig().Pictured();
  if (pictured.empty()) GTEST_SKIP() << "no file with bitmap resources to hand";
  UniqueModule data = LoadData(pictured);
  ASSERT_TRUE(data);
  UniqueBitmap bitmap(modules().LoadBitmapResource(data.get(), IDB_OCX), {&modules()});
  EXPECT_TRUE(bitmap);
  EXPECT_EQ(modules().LoadBitmapResource(data.get(), 1), 0u);
}

INSTANTIATE_TEST_SUITE_P(Modules, ModulesCase, testing::ValuesIn(ModulesRigs()),
                         RigName<ModulesRig>);

}  // namespace
}  // namespace ocx::contracts
