// The headless control factory's answers for controls that refuse the usual
// first step, and its registry side, with references still counted.
#include <gtest/gtest.h>

#include "fakes/headless_ports.h"
#include "fakes/type_builder.h"

namespace ocx {
namespace {

const char kClsid[] = "{4D2EEF48-D042-4806-80AC-89EE0BBC0D07}";

Guid Id(const char* text) {
  Guid guid;
  GuidFromString(text, &guid);
  return guid;
}

// The control node holds what a created object answers, while the class info and user type set on
// the factory are the registry's answers; giving them different values shows which side replied.
TEST(HeadlessControls, ControlsAnswerAsSetAndTheRegistryApart) {
  HeadlessControls controls;
  TypeBuilder tb;
  TypeNode& cls = tb.CoClass("Licensed", Id(kClsid));
  ControlNode& control = tb.RegisterControl(controls, kClsid, "Licensed", cls);
  tb.RegisterClassInfo(controls, Id(kClsid), cls);
  controls.SetUserType(Id(kClsid), "Fallback.Licensed");

  // A refused creation must leave the pointer empty and must not count as a creation.
  control.createResult = kClassENotLicensed;
  RefPtr<ControlObject> object;
  EXPECT_EQ(controls.CreateControl(Id(kClsid), &object), kClassENotLicensed);
  EXPECT_FALSE(object);
  EXPECT_EQ(control.creations, 0);

  control.createResult = kOk;
  control.userTypeResult = kOleSUseReg;
  control.providesClassInfo = false;
  ASSERT_EQ(controls.CreateControl(Id(kClsid), &object), kOk);
  // Both outputs start out filled, so the checks below prove that the call clears them instead of
  // leaving them untouched.
  std::string text = "left over";
  bool hasText = true;
  EXPECT_EQ(object->GetShortUserType(&text, &hasText), kOleSUseReg);
  EXPECT_FALSE(hasText);
  EXPECT_EQ(text, "");
  TypeInfoPtr info;
  EXPECT_EQ(object->ProvideClassInfo(&info), kNoInterface);
  EXPECT_FALSE(info);
  // Letting the object go first leaves `info` as the sole holder when one outstanding reference is
  // expected below.
  object.Reset();

  ASSERT_EQ(controls.RegisteredClassInfo(Id(kClsid), &info), kOk);
  EXPECT_EQ(info.get(), &cls);
  EXPECT_EQ(tb.Outstanding(), 1);
  info.Reset();
  EXPECT_EQ(controls.RegisteredUserType(Id(kClsid), &text), kOk);
  EXPECT_EQ(text, "Fallback.Licensed");

  // The 2 is the ordinal of the call to fail: the lookup above was the first and succeeded, so the
  // next one fails, yet still counts as a call and leaves no reference behind.
  tb.FailOn(TypeCall::kRegisteredClassInfo, 2, kTypeECantLoadLibrary);
  EXPECT_EQ(controls.RegisteredClassInfo(Id(kClsid), &info), kTypeECantLoadLibrary);
  EXPECT_FALSE(info);
  EXPECT_EQ(tb.Calls(TypeCall::kRegisteredClassInfo), 2);
  EXPECT_EQ(tb.Outstanding(), 0);
  EXPECT_EQ(tb.Misuses(), 0);
}

TEST(HeadlessControls, UnregisteredOrFailingRegistryEntriesSayWhy) {
  HeadlessControls controls;
  const Guid other = Id("{7F7932F9-EFD3-4169-95EE-1AB8011B2B86}");
  TypeInfoPtr info;
  std::string text;
  EXPECT_EQ(controls.RegisteredClassInfo(other, &info), kRegDbEClassNotReg);
  EXPECT_EQ(controls.RegisteredUserType(other, &text), kRegDbEClassNotReg);
  // Codes other than the default for an unknown class show that the chosen failure is passed
  // through.
  controls.FailClassInfo(other, kRegDbEKeyMissing);
  controls.FailUserType(other, kRegDbEInvalidValue);
  EXPECT_EQ(controls.RegisteredClassInfo(other, &info), kRegDbEKeyMissing);
  EXPECT_EQ(controls.RegisteredUserType(other, &text), kRegDbEInvalidValue);
  EXPECT_EQ(text, "");
}

}  // namespace
}  // namespace ocx
