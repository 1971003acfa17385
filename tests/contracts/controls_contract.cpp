// What every control factory says of class ids: how they are read from
// text, and that a class nobody registered is reported as such by every
// call, so that the loader's messages mean the same on both sides.
#include <string>

#include "contracts/port_contracts.h"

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
}

INSTANTIATE_TEST_SUITE_P(Controls, ControlsCase, testing::ValuesIn(ControlsRigs()),
                         RigName<ControlsRig>);

}  // namespace
}  // namespace ocx::contracts
