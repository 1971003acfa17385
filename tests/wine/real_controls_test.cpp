// Controls as they are found on a machine, loaded through the real adapters:
// the classes of ocxfallback.ocx that refuse the usual first step, the
// controls Wine registers itself, and every class of Wine's large type
// libraries served by the stand-in, saved and read back.
#include <gtest/gtest.h>
#include <windows.h>
#include <oleauto.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "fixtures/fixture_ids.h"
#include "fixtures/register.h"
#include "package/package_format.h"
#include "platform/win32/control_factory_win.h"
#include "platform/win32/file_win.h"
#include "platform/win32/text_win.h"
#include "platform/win32/type_info_win.h"
#include "typemodel/load_control.h"
#include "text/gbk.h"
#include "typemodel/type_support.h"
#include "wine/tlb_standin.h"

namespace ocx {
namespace {

const char kLoadFailed[] = "载入指定OCX组件失败！";
const char kNoClassInfo[] = "获取组件类型库信息失败！";

constexpr MemberKind kKinds[] = {MemberKind::Constant, MemberKind::Property, MemberKind::Event,
                                 MemberKind::Method};
const char* const kKindNames[] = {"constants", "properties", "events", "methods"};

// Sorted: the rows come in the library's order, which widl does not keep
// for variables.
std::vector<std::string> KeysOf(const Document& document, MemberKind kind) {
  std::vector<std::string> keys;
  for (const TableRow& row : document.table[kind]) keys.emplace_back(row.key);
  std::sort(keys.begin(), keys.end());
  return keys;
}

std::string RowCounts(const Document& document) {
  std::string text;
  for (std::size_t k = 0; k < 4; ++k)
    text += std::to_string(document.table[kKinds[k]].RowCount()) + " " + kKindNames[k] +
            (k < 3 ? ", " : "");
  return text;
}

// The real factory, but the control will not be made: as a licensed control
// without its key answers.
class RefusingControls : public Win32Controls {
 public:
  HResult CreateControl(const Guid&, RefPtr<ControlObject>* control) override {
    control->Reset();
    return kClassENotLicensed;
  }
};

// The real control, but one without IProvideClassInfo.
class ShyControl final : public ControlObject {
 public:
  explicit ShyControl(RefPtr<ControlObject> inner) : inner_(std::move(inner)) {}
  void AddRef() override { ++refs_; }
  void Release() override {
    if (--refs_ == 0) delete this;
  }
  HResult GetShortUserType(std::string* text, bool* hasText) override {
    return inner_->GetShortUserType(text, hasText);
  }
  HResult ProvideClassInfo(TypeInfoPtr* classInfo) override {
    classInfo->Reset();
    return kNoInterface;
  }

 private:
  ~ShyControl() = default;
  RefPtr<ControlObject> inner_;
  long refs_ = 0;
};

class ShyControls : public Win32Controls {
 public:
  HResult CreateControl(const Guid& clsid, RefPtr<ControlObject>* control) override {
    RefPtr<ControlObject> real;
    HResult hr = Win32Controls::CreateControl(clsid, &real);
    if (Failed(hr)) return hr;
    *control = RefPtr<ControlObject>::Share(new ShyControl(std::move(real)));
    return kOk;
  }
};

class RealControls : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    oleStarted_ = SUCCEEDED(OleInitialize(nullptr));
    registered_ = fixture::RegisterFixture(fixture::FixturePath(fixture::kOcxFallbackModule));
  }
  static void TearDownTestSuite() {
    fixture::UnregisterFixture(fixture::FixturePath(fixture::kOcxFallbackModule));
    if (oleStarted_) OleUninitialize();
  }
  void SetUp() override {
    ASSERT_TRUE(oleStarted_);
    ASSERT_EQ(registered_, S_OK);
  }
  LoadedControl Load(ControlFactoryPort& from, const std::string& clsid) {
    return LoadControl(ControlPorts{from, files}, clsid, nullptr);
  }

  static bool oleStarted_;
  static HRESULT registered_;
  Win32Controls controls;
  Win32Files files;
};

bool RealControls::oleStarted_ = false;
HRESULT RealControls::registered_ = E_FAIL;

// The prefix of each class's enumeration constants in ocxfallback.idl.
const std::map<std::string, std::string> kConstantPrefix = {
    {"Licensed", "lic"},  {"NoClassInfo", "nci"},    {"UseReg", "ur"},      {"NoUserType", "nut"},
    {"NoTypeLib", "ntl"}, {"UnregisteredLib", "ul"}, {"MissingFile", "mf"}, {"NoOleObject", "noo"},
};

// The rows ocxfallback.idl declares for every class, per kind.
std::vector<std::vector<std::string>> DeclaredKeys(const std::string& name) {
  const std::string kind = name + "Kind.";
  const std::string prefix = kConstantPrefix.at(name);
  const std::string d = "_D" + name + ".";
  const std::string e = "_D" + name + "Events.";
  std::vector<std::vector<std::string>> keys = {
      {kind + prefix + "First", kind + prefix + "Second"},
      {d + "Value", d + "Kind", d + "Caption"},
      {e + "Changed", e + "Changed.NewValue", e + "Click"},
      {d + "Reset", d + "Add", d + "Add.amount"}};
  for (auto& kindKeys : keys) std::sort(kindKeys.begin(), kindKeys.end());
  return keys;
}

// The name each class ends with: its own user type, else the registry's
// (its short name, else the class key's text, which has spaces and so gives
// way to the library's name).
std::string ExpectedName(const fixture::FallbackFixture& c) {
  const bool ownName = c.createResult == fixture::kOk && c.userTypeResult == fixture::kOk;
  if (ownName) return c.name;
  if (c.auxUserType) {
    std::string aux = c.auxUserType;
    return aux.substr(aux.rfind('.') + 1);
  }
  return "OcxFallbackLib";
}

TEST_F(RealControls, EveryFallbackClassWrapsWithTheRowsItsLibraryDeclares) {
  for (const fixture::FallbackFixture* c : fixture::kOcxFallbackClasses) {
    SCOPED_TRACE(c->name);
    LoadedControl loaded = Load(controls, c->clsid);
    ASSERT_TRUE(loaded.outcome.ok()) << loaded.outcome.message;
    const ComponentInfo& component = loaded.document.component;
    EXPECT_EQ(component.name, ExpectedName(*c));
    EXPECT_EQ(component.description, "OcxFallback controls");
    EXPECT_EQ(GuidToString(component.methodModel.iid), c->defaultIid);
    EXPECT_EQ(GuidToString(component.eventModel.iid), c->eventIid);
    const auto declared = DeclaredKeys(c->name);
    for (std::size_t k = 0; k < 4; ++k)
      EXPECT_EQ(KeysOf(loaded.document, kKinds[k]), declared[k]) << kKindNames[k];
  }
}

TEST_F(RealControls, WhereTheRegistryCannotStandInTodaysMessagesRemain) {
  RefusingControls refusing;
  ShyControls shy;
  for (const fixture::FallbackFixture* c : fixture::kOcxFallbackClasses) {
    SCOPED_TRACE(c->name);
    const bool ownLibrary = c->typeLib == fixture::TypeLibValue::kOwn;
    // Not created: the registered library is all there is.
    LoadedControl notCreated = Load(refusing, c->clsid);
    if (ownLibrary) {
      ASSERT_TRUE(notCreated.outcome.ok()) << notCreated.outcome.message;
      for (std::size_t k = 0; k < 4; ++k)
        EXPECT_EQ(KeysOf(notCreated.document, kKinds[k]), DeclaredKeys(c->name)[k]);
    } else {
      EXPECT_EQ(notCreated.outcome.message, kLoadFailed);
    }
    // Created, but it gives no class information.
    if (c->createResult != fixture::kOk) continue;
    LoadedControl noClassInfo = Load(shy, c->clsid);
    if (ownLibrary)
      EXPECT_TRUE(noClassInfo.outcome.ok()) << noClassInfo.outcome.message;
    else
      EXPECT_EQ(noClassInfo.outcome.message, kNoClassInfo);
  }
}

// The XML document classes this Wine registers: each has a registered
// library, but none is a control, however it is read.
TEST_F(RealControls, AnXmlDocumentIsNoControlHoweverItIsRead) {
  const char* const documents[] = {
      "{2933BF90-7B36-11D2-B20E-00C04F983E60}", "{2933BF91-7B36-11D2-B20E-00C04F983E60}",
      "{F5078F1B-C551-11D3-89B9-0000F81FE221}", "{F5078F32-C551-11D3-89B9-0000F81FE221}",
      "{88D969C0-F192-11D4-A65F-0040963251E5}", "{88D96A05-F192-11D4-A65F-0040963251E5}"};
  RefusingControls refusing;
  ShyControls shy;
  int withLibrary = 0;
  for (const char* clsid : documents) {
    SCOPED_TRACE(clsid);
    Guid id;
    ASSERT_TRUE(GuidFromString(clsid, &id));
    TypeInfoPtr info;
    if (Succeeded(controls.RegisteredClassInfo(id, &info))) ++withLibrary;
    EXPECT_EQ(Load(controls, clsid).outcome.message, kLoadFailed);
    EXPECT_EQ(Load(refusing, clsid).outcome.message, kLoadFailed);
    // Without IOleObject it is not made at all, so the message stays the same.
    EXPECT_EQ(Load(shy, clsid).outcome.message, kLoadFailed);
  }
  // The registry could have stood in for some of them: it was asked not to.
  EXPECT_GT(withLibrary, 0);

  // Given a Control subkey, the registry's library is read for it like any control's.
  const std::wstring control = L"CLSID\\" + Widen(documents[0]) + L"\\Control";
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, control.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(key);
  LoadedControl loaded = Load(refusing, documents[0]);
  RegDeleteKeyW(HKEY_CLASSES_ROOT, control.c_str());
  ASSERT_TRUE(loaded.outcome.ok()) << loaded.outcome.message;
  EXPECT_GT(loaded.document.table[MemberKind::Method].RowCount(), 0);
}

// A class whose library declares it a control needs no Control subkey,
// whether nothing could be made (licensed) or it gives no class information.
TEST_F(RealControls, ALibraryThatDeclaresTheClassAControlNeedsNoControlKey) {
  RefusingControls refusing;
  ShyControls shy;
  const struct {
    const fixture::FallbackFixture* fixture;
    ControlFactoryPort* controls;
  } cases[] = {{&fixture::kLicensed, &refusing}, {&fixture::kUseReg, &shy}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture->name);
    const std::wstring control = L"CLSID\\" + Widen(c.fixture->clsid) + L"\\Control";
    ASSERT_EQ(RegDeleteKeyW(HKEY_CLASSES_ROOT, control.c_str()), ERROR_SUCCESS);
    LoadedControl loaded = Load(*c.controls, c.fixture->clsid);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, control.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
    ASSERT_TRUE(loaded.outcome.ok()) << loaded.outcome.message;
    EXPECT_EQ(KeysOf(loaded.document, MemberKind::Method), DeclaredKeys(c.fixture->name)[3]);
  }
}

// The test controls of ocxtest.ocx that do not name themselves or give no
// class information, and the plain control whose library names its help
// file without a folder.
class FixtureControls : public RealControls {
 protected:
  static void SetUpTestSuite() {
    RealControls::SetUpTestSuite();
    ocxTest_ = fixture::RegisterFixture(fixture::FixturePath(fixture::kOcxTestModule));
    ocxNoEvt_ = fixture::RegisterFixture(fixture::FixturePath(fixture::kOcxNoEvtModule));
  }
  static void TearDownTestSuite() {
    fixture::UnregisterFixture(fixture::FixturePath(fixture::kOcxTestModule));
    fixture::UnregisterFixture(fixture::FixturePath(fixture::kOcxNoEvtModule));
    RealControls::TearDownTestSuite();
  }
  void SetUp() override {
    RealControls::SetUp();
    ASSERT_EQ(ocxTest_, S_OK);
    ASSERT_EQ(ocxNoEvt_, S_OK);
  }
  static HRESULT ocxTest_;
  static HRESULT ocxNoEvt_;
};
HRESULT FixtureControls::ocxTest_ = E_FAIL;
HRESULT FixtureControls::ocxNoEvt_ = E_FAIL;

TEST_F(FixtureControls, ControlsWithoutANameOrClassInformationWrapFromTheRegistry) {
  for (const fixture::ControlFixture* c : {&fixture::kNoName, &fixture::kNoClassInfo}) {
    SCOPED_TRACE(c->displayName);
    LoadedControl loaded = Load(controls, c->clsid);
    ASSERT_TRUE(loaded.outcome.ok()) << loaded.outcome.message;
    const ComponentInfo& component = loaded.document.component;
    EXPECT_EQ(component.name, c->componentName);
    EXPECT_EQ(component.description, c->description);
    EXPECT_EQ(component.methodModel.name, c->defaultInterface);
    EXPECT_EQ(component.eventModel.name, c->eventInterface);
    EXPECT_EQ(GuidToString(component.methodModel.iid), fixture::kGaugeIid);
    EXPECT_GT(loaded.document.table[MemberKind::Method].RowCount(), 0);
  }
}

TEST_F(FixtureControls, AHelpFileNamedWithoutAFolderIsFoundBesideTheProgram) {
  // Wherever the current folder is, the file beside the program is found
  // and kept with its full path.
  wchar_t windows[MAX_PATH] = {};
  GetWindowsDirectoryW(windows, MAX_PATH);
  for (const std::wstring& current : {fixture::BinDirectory(), std::wstring(windows)}) {
    SCOPED_TRACE(Narrow(current));
    SetCurrentDirectoryW(current.c_str());
    LoadedControl loaded = Load(controls, fixture::kPlain.clsid);
    ASSERT_TRUE(loaded.outcome.ok()) << loaded.outcome.message;
    EXPECT_EQ(loaded.document.component.helpFile,
              Narrow(fixture::BinDirectory()) + fixture::kPlain.helpFile);
  }
  SetCurrentDirectoryW(fixture::BinDirectory().c_str());
}

TEST(SearchFile, LooksInTheProgramsFolderTheSystemFoldersAndPath) {
  Win32Files files;
  std::string found;
  // The program's own folder.
  ASSERT_TRUE(files.SearchFile("ocxnoevt.hlp", &found));
  EXPECT_EQ(found, Narrow(fixture::BinDirectory()) + "ocxnoevt.hlp");
  // The system folder.
  wchar_t system[MAX_PATH] = {};
  GetSystemDirectoryW(system, MAX_PATH);
  ASSERT_TRUE(files.SearchFile("KERNEL32.DLL", &found));
  EXPECT_TRUE(gbk::EqualsNoCase(found, Narrow(system) + "\\KERNEL32.DLL")) << found;
  // A folder on PATH, with a name longer than the old 128-character limit
  // and a Chinese one.
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const std::wstring folder = std::wstring(temp) + L"ocxwrap 帮助 search";
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::wstring longName = std::wstring(150, L'h') + L".hlp";
  const std::wstring chineseName = L"帮助文件.chm";
  for (const std::wstring& name : {longName, chineseName}) {
    HANDLE file = CreateFileW((folder + L"\\" + name).c_str(), GENERIC_WRITE, 0, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
  }
  wchar_t oldPath[32767] = {};
  GetEnvironmentVariableW(L"PATH", oldPath, 32767);
  EXPECT_FALSE(files.SearchFile(Narrow(longName), &found));
  SetEnvironmentVariableW(L"PATH", (std::wstring(oldPath) + L";\"" + folder + L"\"").c_str());
  for (const std::wstring& name : {longName, chineseName}) {
    ASSERT_TRUE(files.SearchFile(Narrow(name), &found)) << Narrow(name);
    EXPECT_EQ(found, Narrow(folder + L"\\" + name));
  }
  EXPECT_FALSE(files.SearchFile("no such help file.hlp", &found));
  SetEnvironmentVariableW(L"PATH", oldPath);
  for (const std::wstring& name : {longName, chineseName})
    DeleteFileW((folder + L"\\" + name).c_str());
  RemoveDirectoryW(folder.c_str());
}

// The controls a fresh prefix registers (class keys with a Control subkey).
struct WineControl {
  const char* clsid;
  const char* what;
};
const WineControl kWineControls[] = {
    {"{8856F961-340A-11D0-A96B-00C04FD705A2}", "web browser"},
    {"{6BF52A52-394A-11D3-B153-00C04F79FAA6}", "media player"},
    {"{0E59F1D5-1FBE-11D0-8FF2-00A0D10038BC}", "script control"},
    {"{2D360200-FFF5-11D1-8D03-00A0C959BC0A}", "DHTML edit"},
    {"{AE24FDAE-03C6-11D1-8B76-0080C744F389}", "scriptlet"},
};

TEST_F(RealControls, EveryControlWineRegistersWraps) {
  for (const WineControl& w : kWineControls) {
    SCOPED_TRACE(w.what);
    LoadedControl loaded = Load(controls, w.clsid);
    EXPECT_TRUE(loaded.outcome.ok()) << loaded.outcome.message;
    if (!loaded.outcome.ok()) continue;
    EXPECT_FALSE(loaded.document.component.name.empty());
    EXPECT_GT(loaded.document.table[MemberKind::Property].RowCount() +
                  loaded.document.table[MemberKind::Method].RowCount(),
              0);
    std::printf("| %s | %s | %s |\n", w.what, loaded.document.component.name.c_str(),
                RowCounts(loaded.document).c_str());
  }
}

// --- the corpus: every class of a large library through the stand-in ---

std::string VtName(std::uint16_t vt) {
  static const std::map<int, const char*> names = {
      {VT_EMPTY, "VT_EMPTY"},
      {VT_I2, "VT_I2"},
      {VT_I4, "VT_I4"},
      {VT_R4, "VT_R4"},
      {VT_R8, "VT_R8"},
      {VT_CY, "VT_CY"},
      {VT_DATE, "VT_DATE"},
      {VT_BSTR, "VT_BSTR"},
      {VT_DISPATCH, "VT_DISPATCH"},
      {VT_ERROR, "VT_ERROR"},
      {VT_BOOL, "VT_BOOL"},
      {VT_VARIANT, "VT_VARIANT"},
      {VT_UNKNOWN, "VT_UNKNOWN"},
      {VT_DECIMAL, "VT_DECIMAL"},
      {VT_I1, "VT_I1"},
      {VT_UI1, "VT_UI1"},
      {VT_UI2, "VT_UI2"},
      {VT_UI4, "VT_UI4"},
      {VT_I8, "VT_I8"},
      {VT_UI8, "VT_UI8"},
      {VT_INT, "VT_INT"},
      {VT_UINT, "VT_UINT"},
      {VT_VOID, "VT_VOID"},
      {VT_HRESULT, "VT_HRESULT"},
      {VT_PTR, "VT_PTR"},
      {VT_SAFEARRAY, "VT_SAFEARRAY"},
      {VT_CARRAY, "VT_CARRAY"},
      {VT_USERDEFINED, "VT_USERDEFINED"},
      {VT_LPSTR, "VT_LPSTR"},
      {VT_LPWSTR, "VT_LPWSTR"},
      {VT_RECORD, "VT_RECORD"},
  };
  auto found = names.find(vt & 0x0FFF);
  std::string text = found != names.end() ? found->second : "VT_" + std::to_string(vt & 0x0FFF);
  if (vt & VT_ARRAY) text += "|VT_ARRAY";
  if (vt & VT_BYREF) text += "|VT_BYREF";
  return text;
}

std::string TypeText(const TypeSpec& spec) {
  // VT_ERROR is what a user-defined type other than an alias, an
  // enumeration, the font or the picture resolves to (an interface, a record).
  std::string text = spec.vt == VT_ERROR ? "VT_USERDEFINED interface" : VtName(spec.vt);
  for (int i = 0; i < spec.pointerDepth; ++i) text += "*";
  if (spec.flags & kTypeEnum) text += " (enum)";
  return text;
}

// Why a member was judged unsupported: the first part of it that is.
std::string Reason(const MemberInfo& member, MemberKind kind) {
  const bool event = kind == MemberKind::Event;
  auto supported = [event](const TypeSpec& spec, bool isReturn) {
    return event ? IsSupportedEventType(
                       spec, isReturn ? EventValueRole::ReturnValue : EventValueRole::Parameter)
                 : IsSupportedValueType(spec);
  };
  if (member.optionalCount < 0) return "variable argument list";
  const char* role = kind == MemberKind::Property ? "property" : "return value";
  if (member.returnType.vt != VT_VOID && !supported(member.returnType, true))
    return std::string(role) + " " + TypeText(member.returnType);
  for (const ParamInfo& param : member.params)
    if (!supported(param.type, false))
      return std::string(kind == MemberKind::Property ? "property" : "parameter") + " " +
             TypeText(param.type);
  return "other";
}

struct CorpusFigures {
  int classes = 0;
  int wrapped = 0;
  std::map<std::string, int> failures;  // message -> classes
  long rows[4] = {0, 0, 0, 0};
  long unsupported = 0;
  std::map<std::string, int> reasons;
  std::string largest;
  int largestMembers = 0;
};

// Coclasses the library declares, served or not.
int CoclassCount(const std::wstring& tlb) {
  ITypeLib* library = nullptr;
  if (FAILED(LoadTypeLibEx(tlb.c_str(), REGKIND_NONE, &library))) return -1;
  int count = 0;
  for (UINT i = 0; i < library->GetTypeInfoCount(); ++i) {
    ::TYPEKIND kind;
    if (SUCCEEDED(library->GetTypeInfoType(i, &kind)) && kind == ::TKIND_COCLASS) ++count;
  }
  library->Release();
  return count;
}

void Print(const std::wstring& tlb, const CorpusFigures& f) {
  std::printf("\ncorpus %s: %d of %d served classes wrapped (the library declares %d)\n",
              Narrow(tlb).c_str(), f.wrapped, f.classes, CoclassCount(tlb));
  for (const auto& failure : f.failures)
    std::printf("  not wrapped (%d): %s\n", failure.second, failure.first.c_str());
  std::printf("  rows: %ld constants, %ld properties, %ld events, %ld methods\n", f.rows[0],
              f.rows[1], f.rows[2], f.rows[3]);
  std::printf("  largest default interface: %s, %d members\n", f.largest.c_str(), f.largestMembers);
  std::printf("  members judged unsupported: %ld\n", f.unsupported);
  std::vector<std::pair<int, std::string>> byCount;
  for (const auto& reason : f.reasons) byCount.push_back({reason.second, reason.first});
  std::sort(byCount.rbegin(), byCount.rend());
  for (const auto& reason : byCount)
    std::printf("  | %s | %d |\n", reason.second.c_str(), reason.first);
}

// A member as the loader named it, and as asking GetNames for its
// identifier names it: the name (with the accessor prefix the loader gives a
// method), then each parameter, an unnamed one by its place.
std::string NamedByLoader(const MemberInfo& m) {
  std::string text = std::string(m.name) + "(";
  for (const ParamInfo& param : m.params) text += std::string(param.name) + " ";
  return text + ")";
}
std::string NamedByAsking(const MemberInfo& m, TypeInfo& typeInfo, bool method) {
  std::vector<std::string> names;
  if (Failed(typeInfo.GetNames(m.memberId, static_cast<unsigned>(m.ParamCount() + 1), &names)))
    return "(GetNames failed)";
  names.resize(static_cast<std::size_t>(m.ParamCount() + 1));
  const char* prefix = !method                                 ? ""
                       : m.invokeKind == INVOKE_PROPERTYGET    ? "get_"
                       : m.invokeKind == INVOKE_PROPERTYPUT    ? "put_"
                       : m.invokeKind == INVOKE_PROPERTYPUTREF ? "putref_"
                                                               : "";
  std::string text = prefix + names[0] + "(";
  for (int j = 0; j < m.ParamCount(); ++j)
    text += (names[j + 1].empty() ? "参数" + std::to_string(j + 1) : names[j + 1]) + " ";
  return text + ")";
}
// Members whose names differ from what asking gives (a variable's setter
// names its value "参数" and is left out). The loaded document holds no type
// description: each model's interface is asked in `library`.
std::vector<std::string> NamedOtherwise(const ComponentInfo& component, ITypeLib* library) {
  std::vector<std::string> differ;
  const std::pair<const InterfaceModel*, bool> models[] = {{&component.methodModel, true},
                                                           {&component.propertyModel, false},
                                                           {&component.eventModel, false}};
  for (const auto& [model, method] : models) {
    if (model->members.empty()) continue;
    ITypeInfo* raw = nullptr;
    if (FAILED(library->GetTypeInfoOfGuid(ToWinGuid(model->iid), &raw)) || !raw) {
      differ.push_back(model->name + ": not in the library");
      continue;
    }
    TypeInfoPtr typeInfo = WrapTypeInfo(raw);
    for (const MemberInfo& m : model->members) {
      if (m.ParamCount() == 1 && m.Param(0).name == "参数") continue;
      const std::string loaded = NamedByLoader(m), asked = NamedByAsking(m, *typeInfo, method);
      if (loaded != asked) differ.push_back(loaded + " / " + asked);
    }
  }
  return differ;
}

class Corpus : public RealControls, public ::testing::WithParamInterface<const wchar_t*> {};

TEST_P(Corpus, EveryClassWrapsSavesAndReadsBackTheSameBytes) {
  const std::wstring tlb = fixture::SystemFile(GetParam());
  if (GetFileAttributesW(tlb.c_str()) == INVALID_FILE_ATTRIBUTES)
    GTEST_SKIP() << Narrow(tlb) << " is not there";
  CorpusFigures f;
  {
    fixture::ScopedStandIn standIn(tlb);
    ASSERT_EQ(standIn.result(), S_OK);
    ITypeLib* library = nullptr;
    ASSERT_EQ(LoadTypeLibEx(tlb.c_str(), REGKIND_NONE, &library), S_OK);
    PackageReadHooks hooks;
    hooks.checkLanguage = [](std::string&, int, std::string*) { return true; };
    hooks.loadControl = [this](const std::string& clsid) { return Load(controls, clsid); };
    for (const fixture::StandInClass& entry : standIn.classes()) {
      SCOPED_TRACE(Narrow(entry.name));
      ++f.classes;
      LoadedControl loaded = Load(controls, Narrow(entry.clsid));
      if (!loaded.outcome.ok()) {
        ++f.failures[loaded.outcome.message];
        continue;
      }
      ++f.wrapped;
      const Document& doc = loaded.document;
      for (std::size_t k = 0; k < 4; ++k) {
        f.rows[k] += doc.table[kKinds[k]].RowCount();
        for (const TableRow& row : doc.table[kKinds[k]]) {
          if (row.state != kUnsupported || !row.member) continue;
          ++f.unsupported;
          ++f.reasons[Reason(*row.member, kKinds[k])];
        }
      }
      const int members =
          doc.component.methodModel.MemberCount() + doc.component.propertyModel.MemberCount();
      if (members > f.largestMembers) {
        f.largestMembers = members;
        f.largest = doc.component.methodModel.name + " (" + Narrow(entry.name) + ")";
      }
      // Names not asked for (a setter after its getter) are those asking gives.
      EXPECT_EQ(NamedOtherwise(doc.component, library), std::vector<std::string>());
      const std::string saved = WritePackageText(doc.component, doc.table);
      PackageReadResult read = ReadPackageText(saved, hooks);
      ASSERT_TRUE(read.outcome.ok()) << read.outcome.message;
      EXPECT_EQ(WritePackageText(read.document.component, read.document.table), saved);
    }
    library->Release();
    EXPECT_EQ(fixture::StandInLiveObjects(), 0);
    EXPECT_EQ(fixture::StandInCanUnloadNow(), S_OK);
  }
  Print(tlb, f);
  EXPECT_EQ(f.wrapped, f.classes);
}

INSTANTIATE_TEST_SUITE_P(WineLibraries, Corpus,
                         ::testing::Values(L"mshtml.tlb", L"activeds.tlb", L"stdole2.tlb"));

}  // namespace
}  // namespace ocx
