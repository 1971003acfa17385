// The control factory adapter where controls refuse the usual first step:
// creating through COM, and reading the class's type information and name
// from the registry instead, against the ocxfallback.ocx classes.
#include <gtest/gtest.h>
#include <windows.h>
#include <ocidl.h>
#include <oleidl.h>

#include <string>

#include "fixtures/fixture_ids.h"
#include "fixtures/register.h"
#include "platform/win32/control_factory_win.h"
#include "platform/win32/text_win.h"
#include "platform/win32/type_info_win.h"

namespace ocx {
namespace {

// A text that does not parse is reported against the running test but does not stop it: ASSERT
// needs a void function, so EXPECT is used here.
Guid ClassId(const char* text) {
  Guid guid;
  EXPECT_TRUE(GuidFromString(text, &guid)) << text;
  return guid;
}

// The path is relative to HKEY_CLASSES_ROOT and has no trailing backslash, so callers append
// subkeys such as "\\Control" themselves.
std::wstring ClassKey(const char* clsid) {
  return L"CLSID\\" + Widen(clsid);
}

// Creates the key with any missing parents, then stores one string. A null name writes the key's
// default value. False means that either step failed.
bool WriteValue(const std::wstring& path, const wchar_t* name, const std::wstring& value) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return false;
  // Sizes from the string itself, so that a NUL inside it is stored too.
  LONG status = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.data()),
                               static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

// An absent key and an empty value both come back as an empty string, so a caller that needs the
// value has to check for that.
std::wstring ReadDefault(const std::wstring& path) {
  wchar_t buffer[MAX_PATH * 2] = {};
  // The size is counted in bytes and leaves out the last character: of 1040 bytes 1038 are
  // offered, so the zeroed buffer stays terminated whatever is stored.
  LONG bytes = sizeof buffer - sizeof(wchar_t);
  if (RegQueryValueW(HKEY_CLASSES_ROOT, path.c_str(), buffer, &bytes) != ERROR_SUCCESS) return {};
  return buffer;
}

class ControlFallbackAdapters : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // S_FALSE (already initialised on this thread) counts as started too, because it also has to
    // be balanced by OleUninitialize.
    oleStarted_ = SUCCEEDED(OleInitialize(nullptr));
    // The result is only kept here; SetUp turns a failure into a failed test.
    registered_ = fixture::RegisterFixture(fixture::FixturePath(fixture::kOcxFallbackModule));
  }
  static void TearDownTestSuite() {
    fixture::UnregisterFixture(fixture::FixturePath(fixture::kOcxFallbackModule));
    if (oleStarted_) OleUninitialize();
  }
  // A fatal failure in SetUp keeps the test body from running, so no test works against a
  // half-registered library.
  void SetUp() override {
    ASSERT_TRUE(oleStarted_);
    ASSERT_EQ(registered_, S_OK);
  }

  // The coclass as its library declares it: [default] _D<name>, then
  // [default, source] _D<name>Events, with the members of ocxfallback.idl.
  static void ExpectClassInfo(const fixture::FallbackFixture& control, TypeInfo* info) {
    TypeAttr attr;
    ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
    EXPECT_EQ(GuidToString(attr.guid), control.clsid);
    EXPECT_EQ(attr.typekind, TKIND_COCLASS);
    ASSERT_EQ(attr.cImplTypes, 2);
    std::string name;
    ASSERT_EQ(info->GetDocumentation(kMemberIdNil, &name, nullptr, nullptr), S_OK);
    EXPECT_EQ(name, control.name);
    const struct {
      int flags;
      const char* iid;
      int cVars, cFuncs;
    } expected[] = {{kImplTypeDefault, control.defaultIid, 3, 2},
                    {kImplTypeDefault | kImplTypeSource, control.eventIid, 0, 2}};
    for (unsigned i = 0; i < 2; ++i) {
      SCOPED_TRACE(i);
      int flags = 0;
      HRefType ref = 0;
      TypeInfoPtr iface;
      ASSERT_EQ(info->GetImplTypeFlags(i, &flags), S_OK);
      EXPECT_EQ(flags, expected[i].flags);
      ASSERT_EQ(info->GetRefTypeOfImplType(i, &ref), S_OK);
      ASSERT_EQ(info->GetRefTypeInfo(ref, &iface), S_OK);
      TypeAttr ifaceAttr;
      ASSERT_EQ(iface->GetTypeAttr(&ifaceAttr), S_OK);
      EXPECT_EQ(GuidToString(ifaceAttr.guid), expected[i].iid);
      EXPECT_EQ(ifaceAttr.typekind, TKIND_DISPATCH);
      EXPECT_EQ(ifaceAttr.cVars, expected[i].cVars);
      EXPECT_EQ(ifaceAttr.cFuncs, expected[i].cFuncs);
    }
  }

  static bool oleStarted_;
  static HRESULT registered_;
  Win32Controls controls;
};

// Until the suite's set-up has run, both values stand for failure, so SetUp cannot pass by
// accident.
bool ControlFallbackAdapters::oleStarted_ = false;
HRESULT ControlFallbackAdapters::registered_ = E_FAIL;

TEST_F(ControlFallbackAdapters, CreatingAnswersAsEachClassDoes) {
  for (const fixture::FallbackFixture* control : fixture::kOcxFallbackClasses) {
    SCOPED_TRACE(control->name);
    RefPtr<ControlObject> object;
    // The exact code is compared, not just success or failure, since each class refuses in its own
    // way.
    ASSERT_EQ(controls.CreateControl(ClassId(control->clsid), &object), control->createResult);
    if (FAILED(control->createResult)) {
      EXPECT_FALSE(object);
      continue;
    }
    ASSERT_TRUE(object);
    // Both start with values that a failing call must change: for a class without a user type the
    // text has to end empty and the flag false.
    std::string text = "left over";
    bool hasText = true;
    EXPECT_EQ(object->GetShortUserType(&text, &hasText), control->userTypeResult);
    EXPECT_EQ(hasText, control->userTypeResult == S_OK);
    EXPECT_EQ(text, control->userTypeResult == S_OK ? control->name : "");
    TypeInfoPtr info;
    HResult hr = object->ProvideClassInfo(&info);
    if (control->providesClassInfo) {
      ASSERT_EQ(hr, S_OK);
      ExpectClassInfo(*control, info.get());
    } else {
      EXPECT_EQ(hr, E_NOINTERFACE);
      EXPECT_FALSE(info);
    }
  }
}

// The licensed class's factory: no runtime key, only the right key creates.
TEST_F(ControlFallbackAdapters, LicensedClassCreatesOnlyWithItsKey) {
  // This test asks COM directly, without the adapter, so the answers are those of the class's own
  // factory.
  CLSID clsid = ToWinGuid(ClassId(fixture::kLicensed.clsid));
  RefPtr<IOleObject> direct;
  EXPECT_EQ(
      CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject, direct.put_void()),
      CLASS_E_NOTLICENSED);
  // The class object itself is handed out without a licence; only creating an instance is refused.
  RefPtr<IClassFactory2> factory;
  ASSERT_EQ(CoGetClassObject(clsid, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory2,
                             factory.put_void()),
            S_OK);
  LICINFO info = {};
  ASSERT_EQ(factory->GetLicInfo(&info), S_OK);
  // No runtime key means that RequestLicKey has none to give, and an unverified licence fits the
  // refusal of plain creation above.
  EXPECT_FALSE(info.fRuntimeKeyAvail);
  EXPECT_FALSE(info.fLicVerified);
  // Only EXPECTs stand between here and the SysFreeString calls, so a failed check cannot skip
  // freeing the strings.
  BSTR wrong = SysAllocString(L"not the key");
  BSTR right = SysAllocString(Widen(fixture::kLicenceKey).c_str());
  RefPtr<IOleObject> object;
  // The two nulls are the outer object, as nothing is aggregated, and a reserved argument.
  EXPECT_EQ(factory->CreateInstanceLic(nullptr, nullptr, IID_IOleObject, wrong, object.put_void()),
            CLASS_E_NOTLICENSED);
  EXPECT_EQ(factory->CreateInstanceLic(nullptr, nullptr, IID_IOleObject, right, object.put_void()),
            S_OK);
  EXPECT_TRUE(object);
  SysFreeString(wrong);
  SysFreeString(right);
}

TEST_F(ControlFallbackAdapters, RegisteredClassInfoReadsTheClassLibraryOrSaysWhyNot) {
  for (const fixture::FallbackFixture* control : fixture::kOcxFallbackClasses) {
    SCOPED_TRACE(control->name);
    TypeInfoPtr info;
    HResult hr = controls.RegisteredClassInfo(ClassId(control->clsid), &info);
    // The answer depends on how the class's library is registered, not on whether the class can be
    // created, so classes that refuse creation are checked as well.
    switch (control->typeLib) {
      case fixture::TypeLibValue::kOwn:
        ASSERT_EQ(hr, S_OK);
        ExpectClassInfo(*control, info.get());
        break;
      case fixture::TypeLibValue::kNone:
        EXPECT_EQ(hr, kRegDbEKeyMissing);
        break;
      case fixture::TypeLibValue::kUnregistered:
        EXPECT_EQ(hr, kTypeELibNotRegistered);
        break;
      case fixture::TypeLibValue::kMissingFile:
        EXPECT_EQ(hr, kTypeECantLoadLibrary);
        break;
    }
    // One check for all the failing cases: whatever the reason, no type info may be handed out.
    if (hr != S_OK) {
      EXPECT_FALSE(info);
    }
  }
  TypeInfoPtr info;
  // An id without a class key gets a different code from a known class that names no library. This
  // relies on the test that writes keys under the same id removing them again.
  EXPECT_EQ(controls.RegisteredClassInfo(ClassId("{0E1D2C3B-4A59-4687-9A0B-C1D2E3F40516}"), &info),
            kRegDbEClassNotReg);
}

// Versions compare as hex numbers ("2.10" is above "2.9" and "2.a"), the
// highest one is the one read, and any of its languages that loads will do.
TEST_F(ControlFallbackAdapters, RegisteredClassInfoTakesTheHighestVersionInAnyLanguage) {
  // Each step changes the registered versions of the library and asks again. The file "gone"
  // cannot be loaded, so the result shows which version and language were read.
  const std::wstring library = L"TypeLib\\" + Widen(fixture::kOcxFallbackLibId);
  const std::wstring gone = fixture::FixturePath(fixture::kMissingLibraryFile);
  const std::wstring real = ReadDefault(library + L"\\2.10\\0\\win32");
  // Without this path the registration could not be restored further down, so nothing is changed
  // before it is known.
  ASSERT_FALSE(real.empty());
  const Guid clsid = ClassId(fixture::kUseReg.clsid);
  TypeInfoPtr info;

  // Minor versions 9, a and 10 are 9, 10 and 16 as hex numbers. Both lower ones point to the
  // missing file, so S_OK proves that 2.10 was chosen; sorted as text, 2.a would have won.
  ASSERT_TRUE(WriteValue(library + L"\\2.9\\0\\win32", nullptr, gone));
  ASSERT_TRUE(WriteValue(library + L"\\2.a\\0\\win32", nullptr, gone));
  EXPECT_EQ(controls.RegisteredClassInfo(clsid, &info), S_OK);

  // The language registered first does not load; another one does.
  ASSERT_TRUE(WriteValue(library + L"\\2.10\\9\\win32", nullptr, real));
  ASSERT_TRUE(WriteValue(library + L"\\2.10\\0\\win32", nullptr, gone));
  EXPECT_EQ(controls.RegisteredClassInfo(clsid, &info), S_OK);
  // Language 0 gets its real path back before the extra language goes, so 2.10 is again as it was
  // registered.
  ASSERT_TRUE(WriteValue(library + L"\\2.10\\0\\win32", nullptr, real));
  RegDeleteTreeW(HKEY_CLASSES_ROOT, (library + L"\\2.10\\9").c_str());

  // A higher version whose file is gone is not passed over for a lower one.
  ASSERT_TRUE(WriteValue(library + L"\\11.0\\0\\win32", nullptr, gone));
  // Major version 11 outranks 2 whatever the minor numbers are, and its load failure is the final
  // answer although 2.10 would load.
  EXPECT_EQ(controls.RegisteredClassInfo(clsid, &info), kTypeECantLoadLibrary);
  for (const wchar_t* version : {L"\\2.9", L"\\2.a", L"\\11.0"})
    RegDeleteTreeW(HKEY_CLASSES_ROOT, (library + version).c_str());
  // Shows that the clean-up worked and the registered version answers again for the tests that
  // follow.
  EXPECT_EQ(controls.RegisteredClassInfo(clsid, &info), S_OK);
}

// Only the registry is consulted, so a name is expected for every class, including those that
// cannot be created or have no library.
TEST_F(ControlFallbackAdapters, RegisteredUserTypeIsTheShortNameElseTheClassName) {
  for (const fixture::FallbackFixture* control : fixture::kOcxFallbackClasses) {
    SCOPED_TRACE(control->name);
    std::string text;
    EXPECT_EQ(controls.RegisteredUserType(ClassId(control->clsid), &text), S_OK);
    EXPECT_EQ(text, control->registeredUserType());
  }
  // Preset to show that a failing call empties the text instead of leaving it alone.
  std::string text = "left over";
  const char kStray[] = "{0E1D2C3B-4A59-4687-9A0B-C1D2E3F40516}";
  EXPECT_EQ(controls.RegisteredUserType(ClassId(kStray), &text), kRegDbEClassNotReg);
  EXPECT_EQ(text, "");
}

// Names come back in GBK, end at the first NUL, and a key without any name
// says so.
TEST_F(ControlFallbackAdapters, RegisteredUserTypeConvertsAndCutsTheText) {
  const char kStray[] = "{0E1D2C3B-4A59-4687-9A0B-C1D2E3F40516}";
  const Guid clsid = ClassId(kStray);
  const std::wstring key = ClassKey(kStray);
  std::string text;

  // The length is given because the constructor would otherwise stop at the NUL: 4 characters, the
  // NUL and 4 of "tail" make 9.
  ASSERT_TRUE(WriteValue(key, nullptr, std::wstring(L"仪表控件\0tail", 9)));
  EXPECT_EQ(controls.RegisteredUserType(clsid, &text), S_OK);
  EXPECT_EQ(text, "仪表控件");

  // The default value written above is still there, so this also shows that the short name goes
  // before the class name. The length is 2 + 1 + 1 = 4.
  ASSERT_TRUE(WriteValue(key + L"\\AuxUserType\\2", nullptr, std::wstring(L"短名\0x", 4)));
  EXPECT_EQ(controls.RegisteredUserType(clsid, &text), S_OK);
  EXPECT_EQ(text, "短名");

  RegDeleteTreeW(HKEY_CLASSES_ROOT, key.c_str());
  // Creating the subkey creates the class key without a default value. The class is then known but
  // nameless, which has a code of its own, unlike an unknown class.
  ASSERT_TRUE(WriteValue(key + L"\\Control", nullptr, L""));
  EXPECT_EQ(controls.RegisteredUserType(clsid, &text), kRegDbEInvalidValue);
  // Other tests expect this id to be unregistered, so nothing may stay behind.
  RegDeleteTreeW(HKEY_CLASSES_ROOT, key.c_str());
}

// The XML document class: registered with a library, but no control.
const char kXmlDocument[] = "{2933BF90-7B36-11D2-B20E-00C04F983E60}";

TEST_F(ControlFallbackAdapters, ControlsSayTheyAreControlsAndTheXmlDocumentDoesNot) {
  for (const fixture::FallbackFixture* control : fixture::kOcxFallbackClasses) {
    SCOPED_TRACE(control->name);
    EXPECT_TRUE(controls.RegisteredAsControl(ClassId(control->clsid)));
    TypeInfoPtr info;
    if (control->typeLib != fixture::TypeLibValue::kOwn) continue;
    ASSERT_EQ(controls.RegisteredClassInfo(ClassId(control->clsid), &info), S_OK);
    TypeAttr attr;
    ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
    EXPECT_NE(attr.wTypeFlags & kTypeFlagControl, 0);
  }
  EXPECT_FALSE(controls.RegisteredAsControl(ClassId("{0E1D2C3B-4A59-4687-9A0B-C1D2E3F40516}")));

  const Guid document = ClassId(kXmlDocument);
  EXPECT_FALSE(controls.RegisteredAsControl(document));
  TypeInfoPtr info;
  ASSERT_EQ(controls.RegisteredClassInfo(document, &info), S_OK);
  TypeAttr attr;
  ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
  EXPECT_EQ(attr.typekind, TKIND_COCLASS);
  EXPECT_EQ(attr.wTypeFlags & kTypeFlagControl, 0);
}

// Any failure to open the key counts as absent, a refused access included.
bool KeyExists(const std::wstring& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return false;
  RegCloseKey(key);
  return true;
}

TEST_F(ControlFallbackAdapters, UnregisteringRemovesEveryKeyRegisteringWrote) {
  const std::wstring module = fixture::FixturePath(fixture::kOcxFallbackModule);
  const std::wstring libraries[] = {L"TypeLib\\" + Widen(fixture::kOcxFallbackLibId),
                                    L"TypeLib\\" + Widen(fixture::kMissingFileLibId)};
  const std::wstring interfaces[] = {L"Interface\\" + Widen(fixture::kLicensed.defaultIid),
                                     L"Interface\\" + Widen(fixture::kUseReg.eventIid)};
  // Checked before unregistering, so that the absence found afterwards really is a removal.
  for (const std::wstring& key : libraries) EXPECT_TRUE(KeyExists(key)) << Narrow(key);
  for (const std::wstring& key : interfaces) EXPECT_TRUE(KeyExists(key)) << Narrow(key);
  ASSERT_EQ(fixture::UnregisterFixture(module), S_OK);
  for (const fixture::FallbackFixture* control : fixture::kOcxFallbackClasses)
    EXPECT_FALSE(KeyExists(ClassKey(control->clsid))) << control->name;
  for (const std::wstring& key : libraries) EXPECT_FALSE(KeyExists(key)) << Narrow(key);
  for (const std::wstring& key : interfaces) EXPECT_FALSE(KeyExists(key)) << Narrow(key);
  // The rest of the suite works with the shared registration, so it has to be in place again when
  // this test ends.
  ASSERT_EQ(fixture::RegisterFixture(module), S_OK);
  // One key that must be back and one that must not appear: the class without a library has to
  // stay without one.
  EXPECT_TRUE(KeyExists(ClassKey(fixture::kLicensed.clsid) + L"\\AuxUserType\\2"));
  EXPECT_FALSE(KeyExists(ClassKey(fixture::kNoTypeLib.clsid) + L"\\TypeLib"));
}

}  // namespace
}  // namespace ocx
