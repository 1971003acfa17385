// What every control factory says of class ids: how they are read from
// text, and that a class nobody registered is reported as such by every
// call, so that the loader's messages mean the same on both sides; and what
// it reads of a server file nobody registered.
#include <string>
#include <vector>

#include "contracts/port_contracts.h"
#include "fixtures/fixture_ids.h"

namespace ocx::contracts {
namespace {

using ControlsCase = Contract<ControlsRig>;

constexpr HResult kCoEClassString = static_cast<HResult>(0x800401F3u);

TEST_P(ControlsCase, ClassIdsAreReadInBracesAndOtherTextIsRefused) {
  ControlFactoryPort& controls = rig().Controls();
  Guid expected;
  ASSERT_TRUE(GuidFromString("{5DCB109C-5D1A-42FE-B85C-06F8FD07AF21}", &expected));
  for (const char* text :
       {"{5DCB109C-5D1A-42FE-B85C-06F8FD07AF21}", "{5dcb109c-5d1a-42fe-b85c-06f8fd07af21}"}) {
    Guid clsid;
    EXPECT_EQ(controls.ClsidFromString(text, &clsid), kOk) << text;
    EXPECT_EQ(GuidToString(clsid), GuidToString(expected)) << text;
  }
  Guid clsid;
  EXPECT_EQ(controls.ClsidFromString("not a class id", &clsid), kCoEClassString);
  EXPECT_EQ(controls.ClsidFromString("{5DCB109C-5D1A-42FE-B85C}", &clsid), kCoEClassString);
}

TEST_P(ControlsCase, AClassNobodyRegisteredIsSaidToBeSoByEveryCall) {
  ControlFactoryPort& controls = rig().Controls();
  Guid unknown;
  ASSERT_TRUE(GuidFromString("{7F7932F9-EFD3-4169-95EE-1AB8011B2B86}", &unknown));
  RefPtr<ControlObject> object;
  EXPECT_EQ(controls.CreateControl(unknown, &object), kRegDbEClassNotReg);
  EXPECT_FALSE(object);
  TypeInfoPtr info;
  EXPECT_EQ(controls.RegisteredClassInfo(unknown, &info), kRegDbEClassNotReg);
  EXPECT_FALSE(info);
  std::string text = "left over";
  EXPECT_EQ(controls.RegisteredUserType(unknown, &text), kRegDbEClassNotReg);
  EXPECT_EQ(text, "");
  EXPECT_FALSE(controls.RegisteredAsControl(unknown));
}

TEST_P(ControlsCase, AServerFileIsReadFromItsOwnLibraryAndNothingOfItFromTheRegistry) {
  ControlFactoryPort& controls = rig().Controls();
  std::vector<ServerFileClass> classes;
  ASSERT_EQ(controls.ReadServerFile(rig().ServerFile(), &classes), kOk);
  ASSERT_EQ(classes.size(), 1u);
  EXPECT_EQ(classes[0].clsid, fixture::kPlain.clsid);
  EXPECT_EQ(classes[0].name, "Plain");

  std::unique_ptr<ControlFactoryPort> file = controls.OpenServerFile(rig().ServerFile());
  ASSERT_TRUE(file);
  Guid plain, unknown;
  ASSERT_TRUE(GuidFromString(fixture::kPlain.clsid, &plain));
  ASSERT_TRUE(GuidFromString("{7F7932F9-EFD3-4169-95EE-1AB8011B2B86}", &unknown));
  std::string name;
  EXPECT_EQ(file->RegisteredUserType(plain, &name), kOk);
  EXPECT_EQ(name, "Plain");
  EXPECT_EQ(file->RegisteredUserType(unknown, &name), kRegDbEClassNotReg);
  // Whether a class of the file is a control is the library's own flag.
  EXPECT_FALSE(file->RegisteredAsControl(plain));
  file.reset();

  EXPECT_FALSE(controls.OpenServerFile(rig().NoLibraryFile()));
  EXPECT_EQ(controls.ReadServerFile(rig().NoLibraryFile(), &classes), kTypeECantLoadLibrary);
}

INSTANTIATE_TEST_SUITE_P(Controls, ControlsCase, testing::ValuesIn(ControlsRigs()),
                         RigName<ControlsRig>);

}  // namespace
}  // namespace ocx::contracts
