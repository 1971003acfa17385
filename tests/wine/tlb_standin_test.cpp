// The stand-in server for a real type library: every coclass of a library
// Wine ships is created through the real control factory adapter and gives
// its own class information; nothing stays alive afterwards.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/win32/control_factory_win.h"
#include "platform/win32/text_win.h"
#include "wine/tlb_standin.h"

namespace ocx {
namespace {

int CoclassCount(const std::wstring& tlb) {
  ITypeLib* library = nullptr;
  if (FAILED(LoadTypeLibEx(tlb.c_str(), REGKIND_NONE, &library))) return -1;
  int count = 0;
  for (UINT i = 0; i < library->GetTypeInfoCount(); ++i) {
    TYPEKIND kind;
    if (SUCCEEDED(library->GetTypeInfoType(i, &kind)) && kind == ::TKIND_COCLASS) ++count;
  }
  library->Release();
  return count;
}

class StandInServer : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr))); }
  void TearDown() override { OleUninitialize(); }
  Win32Controls controls;
};

TEST_F(StandInServer, ServesEveryFreeClassOfTheHtmlLibrary) {
  const std::wstring tlb = fixture::SystemFile(L"mshtml.tlb");
  ASSERT_NE(GetFileAttributesW(tlb.c_str()), INVALID_FILE_ATTRIBUTES) << Narrow(tlb);
  std::wstring firstClass;
  {
    fixture::ScopedStandIn standIn(tlb);
    ASSERT_EQ(standIn.result(), S_OK);
    const auto classes = standIn.classes();
    ASSERT_FALSE(classes.empty());
    firstClass = classes.front().clsid;
    int served = 0;
    for (const fixture::StandInClass& entry : classes) {
      SCOPED_TRACE(Narrow(entry.name));
      Guid clsid;
      ASSERT_EQ(controls.ClsidFromString(Narrow(entry.clsid), &clsid), S_OK);
      RefPtr<ControlObject> control;
      ASSERT_EQ(controls.CreateControl(clsid, &control), S_OK);
      std::string name;
      bool hasText = false;
      EXPECT_EQ(control->GetShortUserType(&name, &hasText), S_OK);
      EXPECT_EQ(name, Narrow(entry.name));
      TypeInfoPtr info;
      ASSERT_EQ(control->ProvideClassInfo(&info), S_OK);
      TypeAttr attr;
      ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
      EXPECT_EQ(attr.guid, clsid);
      EXPECT_EQ(attr.typekind, TKIND_COCLASS);
      info.Reset();
      control.Reset();
      // The registry path finds the same class without creating it.
      ASSERT_EQ(controls.RegisteredClassInfo(clsid, &info), S_OK);
      ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
      EXPECT_EQ(attr.guid, clsid);
      ++served;
    }
    std::printf("stand-in served %d of the %d classes of %s (the others Wine registers)\n", served,
                CoclassCount(tlb), Narrow(tlb).c_str());
    EXPECT_EQ(fixture::StandInLiveObjects(), 0);
    EXPECT_EQ(fixture::StandInCanUnloadNow(), S_OK);
  }
  // Unregistering took back every class it served, and only those.
  EXPECT_TRUE(fixture::StandInClasses(tlb).empty());
  HKEY key = nullptr;
  EXPECT_NE(RegOpenKeyExW(HKEY_CLASSES_ROOT, (L"CLSID\\" + firstClass).c_str(), 0, KEY_READ, &key),
            ERROR_SUCCESS);
  // Wine's own HTML document class is still registered.
  EXPECT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, L"CLSID\\{25336920-03F9-11CF-8FD0-00AA00686F13}", 0,
                          KEY_READ, &key),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

}  // namespace
}  // namespace ocx
