// LoadControl through the real COM adapters: the fixture controls, compared
// with what their IDL declares, and controls that Wine itself registers.
#include <gtest/gtest.h>
#include <windows.h>
#include <ocidl.h>
#include <oleidl.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "fixtures/fixture_ids.h"
#include "fixtures/register.h"
#include "platform/win32/control_factory_win.h"
#include "platform/win32/file_win.h"
#include "platform/win32/text_win.h"
#include "platform/win32/type_info_win.h"
#include "platform/win32/win_handles.h"
#include "typemodel/load_control.h"

namespace ocx {
namespace {

// The braces and upper case matter: Load compares component.clsid with the text it was given,
// character for character, and CLSIDFromString takes the braced form.
const char kWebBrowserClsid[] = "{8856F961-340A-11D0-A96B-00C04FD705A2}";
const char kMediaPlayerClsid[] = "{6BF52A52-394A-11D3-B153-00C04F79FAA6}";

// The costly state, OLE and the two registered modules, is shared by the suite through statics,
// while adapters and the loaded document are fresh for each test. gtest destroys the fixture
// object after its test, so the members are gone before TearDownTestSuite uninitializes OLE.
class TypeModelUnderWine : public ::testing::Test {
 protected:
  // Results are only stored here and asserted in SetUp, where a fatal failure keeps the test body
  // from running. OLE starts before the modules register themselves.
  static void SetUpTestSuite() {
    oleStarted_ = SUCCEEDED(OleInitialize(nullptr));
    ocxTest_ = fixture::RegisterFixture(fixture::FixturePath(fixture::kOcxTestModule));
    ocxNoEvt_ = fixture::RegisterFixture(fixture::FixturePath(fixture::kOcxNoEvtModule));
  }
  // Reverse of the set-up: the modules are unregistered while OLE is still up. OleUninitialize
  // must balance a successful OleInitialize only, and S_FALSE (already initialized) counts as
  // success, hence the flag.
  static void TearDownTestSuite() {
    fixture::UnregisterFixture(fixture::FixturePath(fixture::kOcxTestModule));
    fixture::UnregisterFixture(fixture::FixturePath(fixture::kOcxNoEvtModule));
    if (oleStarted_) OleUninitialize();
  }
  void SetUp() override {
    ASSERT_TRUE(oleStarted_);
    ASSERT_EQ(ocxTest_, S_OK);
    ASSERT_EQ(ocxNoEvt_, S_OK);
    // The plain control's library names its help file relative to here.
    SetCurrentDirectoryW(fixture::BinDirectory().c_str());
  }
  // As the wizard calls it, with no suggestions; a failed load leaves an
  // empty document and the message to show.
  bool Load(const char* clsid) {
    // The whole previous result is replaced, so pointers into an earlier doc(), such as a
    // MemberInfo, must not be used after another Load.
    loaded = LoadControl(ControlPorts{controls, files}, clsid, nullptr);
    if (loaded.outcome.ok()) {
      EXPECT_EQ(loaded.outcome.message, "");
      EXPECT_EQ(doc().component.clsid, clsid);
      return true;
    }
    // Checked separately from ok(), so an outcome that is neither ok nor failed is reported here.
    EXPECT_TRUE(loaded.outcome.failed());
    EXPECT_FALSE(doc().Loaded());
    return false;
  }
  const Document& doc() const { return loaded.document; }
  const std::string& message() const { return loaded.outcome.message; }
  template <std::size_t N>
  void ExpectRows(MemberKind kind, const fixture::RowFixture (&expected)[N]) {
    // N comes from the expected array, which cannot have zero length; a kind with no rows is
    // checked through RowCount() instead.
    const TranslationKind& rows = doc().table[kind];
    // Fatal, because the loop indexes Row up to N - 1. In a helper it ends only this function; the
    // calling test goes on.
    ASSERT_EQ(rows.RowCount(), static_cast<int>(N));
    for (std::size_t r = 0; r < N; ++r) {
      SCOPED_TRACE(expected[r].key);
      const TableRow& row = rows.Row(static_cast<int>(r));
      EXPECT_EQ(row.key, expected[r].key);
      EXPECT_EQ(row.state, expected[r].state);
      EXPECT_EQ(row.name, expected[r].name);
      EXPECT_EQ(row.description, expected[r].description);
      // Looks the key up again: if two rows shared a key, the lookup could not give both indexes
      // and one of them would fail.
      EXPECT_EQ(rows.FindRow(row.key), static_cast<int>(r));
    }
  }
  static std::string Names(const InterfaceModel& model) {
    std::string text;
    // 4 is INVOKE_PROPERTYPUT. A getter (2) and a by-reference put (8) both print the bare name,
    // so a property with those two shows up twice unmarked. Each entry ends in a space, also the
    // last one, and expected texts must too.
    for (const MemberInfo& m : model.members) text += m.name + (m.invokeKind == 4 ? "(put) " : " ");
    return text;
  }

  static bool oleStarted_;
  static HRESULT ocxTest_;
  static HRESULT ocxNoEvt_;

  Win32Controls controls;
  Win32Files files;
  LoadedControl loaded;
};

// E_FAIL until registration has run, so SetUp cannot pass on a result that was never set.
bool TypeModelUnderWine::oleStarted_ = false;
HRESULT TypeModelUnderWine::ocxTest_ = E_FAIL;
HRESULT TypeModelUnderWine::ocxNoEvt_ = E_FAIL;

TEST_F(TypeModelUnderWine, GaugeAndDialGiveTheRowsTheirLibraryDeclares) {
  // Both controls are held to the same interface ids and the same rows; only the names,
  // description and class id come from the individual fixture.
  for (const fixture::ControlFixture* control : {&fixture::kGauge, &fixture::kDial}) {
    SCOPED_TRACE(control->componentName);
    ASSERT_TRUE(Load(control->clsid)) << message();
    EXPECT_EQ(doc().component.name, control->componentName);
    EXPECT_EQ(doc().component.description, control->description);
    EXPECT_EQ(doc().component.helpFile, "");  // the library's help file is never shipped
    EXPECT_EQ(doc().component.methodModel.name, control->defaultInterface);
    EXPECT_EQ(doc().component.eventModel.name, control->eventInterface);
    // Methods and properties are two views of one default interface, so both models carry the same
    // id.
    EXPECT_EQ(GuidToString(doc().component.methodModel.iid), fixture::kGaugeIid);
    EXPECT_EQ(GuidToString(doc().component.propertyModel.iid), fixture::kGaugeIid);
    EXPECT_EQ(GuidToString(doc().component.eventModel.iid), fixture::kGaugeEventsIid);
    // Compares order as well as content. Accessors are neither sorted nor paired: the put of Level
    // comes first and its get last.
    EXPECT_EQ(Names(doc().component.propertyModel),
              "Level(put) Object(put) Object Total(put) Total Border(put) Border Style(put) Style "
              "TopIndex(put) TopIndex Font(put) Font BackColor(put) BackColor Text(put) Text "
              "Count Value(put) Value LineKind(put) LineKind Picture Picture Icon(put) Icon "
              "Position Minimum Minimum(put) Maximum(put) Maximum Level ");
    EXPECT_EQ(doc().component.methodModel.MemberCount(), 22);
    ExpectRows(MemberKind::Constant, fixture::kGaugeConstantRows);
    ExpectRows(MemberKind::Property, fixture::kGaugePropertyRows);
    ExpectRows(MemberKind::Event, fixture::kGaugeEventRows);
    ExpectRows(MemberKind::Method, fixture::kGaugeMethodRows);
    EXPECT_EQ(doc().table.CountState(kUnsupported), fixture::kGaugeUnsupportedCount);
  }
}

TEST_F(TypeModelUnderWine, TypesOfTheGaugeResolveAsTheLibraryDeclaresThem) {
  ASSERT_TRUE(Load(fixture::kGauge.clsid));
  // These point into the loaded document's member lists and stay valid only while it is not loaded
  // again.
  const MemberInfo* blink = nullptr;
  const MemberInfo* font = nullptr;
  const MemberInfo* backColor = nullptr;
  for (const MemberInfo& m : doc().component.methodModel.members)
    if (m.name == "Blink") blink = &m;
  for (const MemberInfo& m : doc().component.propertyModel.members) {
    // A property has one entry per accessor under the same name; the getter is picked because its
    // return type is the property's type.
    if (m.name == "Font" && m.invokeKind == INVOKE_PROPERTYGET) font = &m;
    if (m.name == "BackColor" && m.invokeKind == INVOKE_PROPERTYGET) backColor = &m;
  }
  ASSERT_TRUE(blink && font && backColor);
  ASSERT_EQ(blink->ParamCount(), 1);
  // Masked, so other type flags may be set as well; the default value is read only as the integer
  // 3 the library declares.
  EXPECT_EQ(blink->Param(0).type.flags & kTypeHasDefault, kTypeHasDefault);
  EXPECT_EQ(blink->Param(0).defaultValue.integer, 3);
  // A font object is a plain dispatch pointer to the type system, so the font flag is what sets it
  // apart. The interface pointer itself does not count towards pointerDepth, which stays 0.
  EXPECT_EQ(font->returnType.vt, VT_DISPATCH);
  EXPECT_EQ(font->returnType.flags & kTypeFont, kTypeFont);
  EXPECT_EQ(font->returnType.pointerDepth, 0);
  // OLE_COLOR is an alias of a 32-bit unsigned integer; without the flag a colour would look like
  // any other VT_UI4.
  EXPECT_EQ(backColor->returnType.vt, VT_UI4);
  EXPECT_EQ(backColor->returnType.flags & kTypeColor, kTypeColor);
}

TEST_F(TypeModelUnderWine, PlainControlHasNoEventsAndKeepsItsHelpFile) {
  ASSERT_TRUE(Load(fixture::kGauge.clsid));  // a control with events first
  ASSERT_TRUE(Load(fixture::kPlain.clsid));
  EXPECT_EQ(doc().component.name, fixture::kPlain.componentName);
  EXPECT_EQ(doc().component.description, fixture::kPlain.description);
  // The library names its help file without a folder; it lies beside the
  // program, where the search finds it, and is kept by its full path.
  EXPECT_EQ(doc().component.helpFile, Narrow(fixture::BinDirectory()) + fixture::kPlain.helpFile);
  EXPECT_EQ(doc().component.eventModel.MemberCount(), 0);
  // The control loaded just before has an event interface, so an id, name or row surviving from it
  // would show in these checks.
  EXPECT_TRUE(doc().component.eventModel.iid.IsZero());
  EXPECT_EQ(doc().component.eventModel.name, "");
  EXPECT_EQ(doc().table[MemberKind::Event].RowCount(), 0);
  EXPECT_EQ(doc().table[MemberKind::Constant].RowCount(), 0);
  ExpectRows(MemberKind::Property, fixture::kPlainPropertyRows);
  ExpectRows(MemberKind::Method, fixture::kPlainMethodRows);
}

TEST_F(TypeModelUnderWine, FixturesThatCannotLoadShowTheirMessage) {
  struct Case {
    const fixture::ControlFixture* control;
    const char* message;
  } cases[] = {
      {&fixture::kEventsOnly, "无法找到指定组件的默认接口。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control->displayName);
    EXPECT_FALSE(Load(c.control->clsid));
    EXPECT_EQ(message(), c.message);
    EXPECT_EQ(doc().component.name, "");
    // A failed load must leave no row counted as on or as unsupported.
    EXPECT_EQ(doc().table.CountState(kOn) + doc().table.CountState(kUnsupported), 0);
  }
  // One well-formed id and one text that is no id at all: both must end in the same message.
  for (const char* clsid : {"{00000000-0000-0000-0000-0000000000AB}", "not a clsid"}) {
    SCOPED_TRACE(clsid);
    EXPECT_FALSE(Load(clsid));
    EXPECT_EQ(message(), "载入指定OCX组件失败！");
  }
}

// The names of the members an interface offers the wizard, read here with
// the platform's own calls: every dispatch function that is neither hidden
// nor restricted, and (with variables) every dispatch variable.
std::set<std::string> RawMemberNames(ITypeInfo* info, bool withVariables, std::string* name) {
  // A set, because get, put and putref of one property are separate functions with one name and
  // must count once.
  std::set<std::string> names;
  BSTR text = nullptr;
  if (SUCCEEDED(info->GetDocumentation(MEMBERID_NIL, &text, nullptr, nullptr, nullptr)))
    *name = Narrow(text);
  SysFreeString(text);
  TYPEATTR* attr = nullptr;
  if (FAILED(info->GetTypeAttr(&attr))) return names;
  // Room for one name returns just the member's own name, without its parameters. A failed lookup
  // gives an empty string, which would then turn up in the set as a mismatch.
  auto nameOf = [&](MEMBERID id) {
    BSTR n = nullptr;
    UINT count = 0;
    std::string result;
    if (SUCCEEDED(info->GetNames(id, &n, 1, &count)) && count == 1) result = Narrow(n);
    SysFreeString(n);
    return result;
  };
  for (UINT i = 0; i < attr->cFuncs; ++i) {
    FUNCDESC* f = nullptr;
    if (FAILED(info->GetFuncDesc(i, &f))) continue;
    // 65 is FUNCFLAG_FHIDDEN (64) plus FUNCFLAG_FRESTRICTED (1); either bit drops the function.
    // The leading :: selects the platform's enumerator over any of the same name in ocx.
    if (f->funckind == ::FUNC_DISPATCH && (f->wFuncFlags & 65) == 0) names.insert(nameOf(f->memid));
    info->ReleaseFuncDesc(f);
  }
  for (UINT i = 0; withVariables && i < attr->cVars; ++i) {
    VARDESC* v = nullptr;
    if (FAILED(info->GetVarDesc(i, &v))) continue;
    // Variables use other bits than functions: 192 is VARFLAG_FHIDDEN (64) plus
    // VARFLAG_FRESTRICTED (128).
    if (v->varkind == ::VAR_DISPATCH && (v->wVarFlags & 192) == 0) names.insert(nameOf(v->memid));
    info->ReleaseVarDesc(v);
  }
  // Released last, since both loops take their bounds from attr.
  info->ReleaseTypeAttr(attr);
  return names;
}

// The default interface and default event interface of a class, found
// with the platform's own calls.
void RawInterfaces(ITypeInfo* cls, RefPtr<ITypeInfo>* main, RefPtr<ITypeInfo>* events) {
  TYPEATTR* attr = nullptr;
  // A fatal assertion needs a void function, hence the output parameters. On failure both stay
  // empty and the caller's check of main stops the test.
  ASSERT_TRUE(SUCCEEDED(cls->GetTypeAttr(&attr)));
  for (UINT i = 0; i < attr->cImplTypes; ++i) {
    INT flags = 0;
    HREFTYPE ref = 0;
    if (FAILED(cls->GetImplTypeFlags(i, &flags)) || FAILED(cls->GetRefTypeOfImplType(i, &ref)))
      continue;
    // The low bits are default (1), source (2) and restricted (4). 3 is the default event
    // interface and 1 the default interface; 2, a source that is not the default, or 5, a
    // restricted default, is passed over.
    RefPtr<ITypeInfo>* target = (flags & 7) == 3 ? events : (flags & 7) == 1 ? main : nullptr;
    // The first match wins; a later one does not overwrite it.
    if (target && !*target) cls->GetRefTypeInfo(ref, target->put());
  }
  cls->ReleaseTypeAttr(attr);
}

// Member names of the table's member rows of a kind (the part after the
// interface name), with any accessor prefix taken off.
std::set<std::string> RowMembers(const TranslationKind& rows, const std::string& prefix) {
  std::set<std::string> names;
  for (const TableRow& row : rows) {
    // Parameter rows have no member of their own and are left out.
    if (!row.member) continue;
    EXPECT_EQ(row.key.compare(0, prefix.size(), prefix), 0) << row.key;
    std::string name(row.key.substr(prefix.size()));
    for (const char* accessor : {"get_", "putref_", "put_"}) {
      const std::string a = accessor;
      // With prefix "X.", the key "X.put_Level" gives "put_Level" and then "Level". The invokeKind
      // test keeps a real method whose name happens to begin with "get_" whole, and at most one
      // prefix comes off.
      if (name.compare(0, a.size(), a) == 0 && row.member->invokeKind != INVOKE_FUNC) {
        name = name.substr(a.size());
        break;
      }
    }
    names.insert(name);
  }
  return names;
}

TEST_F(TypeModelUnderWine, WebBrowserControlLoadsAndMatchesItsOwnTypeLibrary) {
  ASSERT_TRUE(Load(kWebBrowserClsid)) << message();

  // The same facts read here with the platform's own calls.
  CLSID clsid;
  ASSERT_EQ(CLSIDFromString(Widen(kWebBrowserClsid).c_str(), &clsid), S_OK);
  RefPtr<IOleObject> object;
  // 7 allows an in-process server (1), an in-process handler (2) or a local server (4).
  ASSERT_EQ(CoCreateInstance(clsid, nullptr, 7, IID_IOleObject, object.put_void()), S_OK);
  UniqueTaskString userType;
  ASSERT_EQ(object->GetUserType(USERCLASSTYPE_SHORT, userType.put()), S_OK);
  const std::string shortType = Narrow(userType.get());
  // The reference path goes from the live object to its class information and on to the library
  // containing it, without using the loader under test.
  RefPtr<IProvideClassInfo> provider = object.query<IProvideClassInfo>();
  ASSERT_TRUE(provider);
  RefPtr<ITypeInfo> cls;
  ASSERT_EQ(provider->GetClassInfoW(cls.put()), S_OK);
  RefPtr<ITypeLib> lib;
  UINT index = 0;
  ASSERT_EQ(cls->GetContainingTypeLib(lib.put(), &index), S_OK);
  BSTR libName = nullptr;
  BSTR libDoc = nullptr;
  // -1 is MEMBERID_NIL, which asks for the name and description of the library itself.
  ASSERT_EQ(lib->GetDocumentation(-1, &libName, &libDoc, nullptr, nullptr), S_OK);
  const std::string expectedName = ShortName(Narrow(libName));
  const std::string expectedDoc = Narrow(libDoc);
  SysFreeString(libName);
  SysFreeString(libDoc);

  // Precondition of the name check below: for a user type containing a space, the component is
  // expected to be named after the library, not after this text.
  ASSERT_NE(shortType.find(' '), std::string::npos) << shortType;
  EXPECT_EQ(doc().component.name, expectedName);
  EXPECT_EQ(doc().component.description, expectedDoc);

  RefPtr<ITypeInfo> main, events;
  RawInterfaces(cls.get(), &main, &events);
  ASSERT_TRUE(main);
  std::string mainName, eventsName;
  const std::set<std::string> mainMembers = RawMemberNames(main.get(), true, &mainName);
  EXPECT_EQ(doc().component.methodModel.name, mainName);
  EXPECT_EQ(doc().component.propertyModel.name, mainName);

  // Every member of the default interface is a property row or a method
  // row, and each row is a member of it.
  std::set<std::string> fromTable = RowMembers(doc().table[MemberKind::Property], mainName + ".");
  for (const std::string& n : RowMembers(doc().table[MemberKind::Method], mainName + "."))
    fromTable.insert(n);
  // Set equality works both ways: a member missing from the table and a row for no member both
  // fail.
  EXPECT_EQ(fromTable, mainMembers);
  // Guards against a comparison that passes because both sides are nearly empty.
  EXPECT_GT(mainMembers.size(), 20u);

  // A class without a default source interface skips the event checks.
  if (events) {
    const std::set<std::string> eventMembers = RawMemberNames(events.get(), false, &eventsName);
    EXPECT_EQ(doc().component.eventModel.name, eventsName);
    EXPECT_EQ(RowMembers(doc().table[MemberKind::Event], eventsName + "."), eventMembers);
    // The set has no duplicates, so equal counts also mean that no event name occurs twice in the
    // model.
    EXPECT_EQ(static_cast<std::size_t>(doc().component.eventModel.MemberCount()),
              eventMembers.size());
  }
  // Each parameter row follows its member and names one of its parameters.
  const TranslationKind& methods = doc().table[MemberKind::Method];
  const MemberInfo* owner = nullptr;
  for (const TableRow& row : methods) {
    if (row.member) {
      owner = row.member;
      continue;
    }
    // A parameter row ahead of the first member row has no owner, and owner is dereferenced next.
    ASSERT_NE(owner, nullptr) << row.key;
    bool found = false;
    for (int j = 0; j < owner->ParamCount(); ++j)
      found |= row.key ==
               mainName + "." + std::string(owner->name) + "." + std::string(owner->Param(j).name);
    EXPECT_TRUE(found) << row.key;
  }
}

// Wine's media player answers GetUserType with E_NOTIMPL: its name comes
// from the registry, and it wraps.
TEST_F(TypeModelUnderWine, MediaPlayerControlWithoutAUserTypeWrapsWithTheRegistrysName) {
  CLSID clsid;
  ASSERT_EQ(CLSIDFromString(Widen(kMediaPlayerClsid).c_str(), &clsid), S_OK);
  RefPtr<IOleObject> object;
  // Skipped rather than failed, because the control's presence depends on the Wine installation.
  if (FAILED(CoCreateInstance(clsid, nullptr, 7, IID_IOleObject, object.put_void())))
    GTEST_SKIP() << "this Wine registers no media player control";
  UniqueTaskString userType;
  HRESULT hr = object->GetUserType(USERCLASSTYPE_SHORT, userType.put());
  // Lets go of the probe object before Load creates its own.
  object.Reset();
  // The result goes into the test report without being asserted, so a Wine that does supply a user
  // type can pass too.
  RecordProperty("GetUserType", static_cast<int>(hr));
  EXPECT_TRUE(Load(kMediaPlayerClsid)) << message();
  EXPECT_FALSE(doc().component.name.empty());
  EXPECT_GT(doc().table[MemberKind::Property].RowCount(), 0);
}

}  // namespace
}  // namespace ocx
