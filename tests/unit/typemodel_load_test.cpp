/*
 * Loads fake controls through LoadControl and checks the document, the failure message and the
 * references left open on type descriptions. A test builds a control, registers it under
 * kTestClsid, may make a chosen call fail, then calls Load, which replaces doc and appends a
 * failure's text to messages. Failures are picked by kind of call and occurrence number, so tests
 * that load repeatedly clear failures and restart the counts in between. Class information can
 * come from the object or from the registry, and the larger tables break one side to see when the
 * other stands in.
 */
#include "fakes/type_builder.h"
#include "typemodel_fixture.h"

namespace ocx::testing {
namespace {

// The exact texts of a failed load, by stage: creating the control, naming it, getting its class
// information, reading the event interface, reading the default interface, and finding no default
// interface. Tests compare the whole message list, so a second message for one failure would be
// noticed.
const char* const kLoadFailed = "载入指定OCX组件失败！";
const char* const kNoName = "获取组件名称失败！";
const char* const kNoClassInfo = "获取组件类型库信息失败！";
const char* const kEventsFailed = "获取指定组件的默认事件接口失败!";
const char* const kDefaultFailed = "获取指定组件的默认对外接口失败!";
const char* const kNoDefault = "无法找到指定组件的默认接口。";
// The registry test gathers keys in this order and compares them by position, so both of its loops
// must walk this array.
constexpr MemberKind kAllMemberKinds[] = {MemberKind::Constant, MemberKind::Property,
                                          MemberKind::Event, MemberKind::Method};

// Keeps pointers to the nodes BuildGauge makes, so that a test can change the control's answers
// between loads and read its counters. They stay null in tests that build their own control.
class LoadControlTest : public TypeModelTest {
 protected:
  // A small control: a default interface with a property, a method and an
  // enumeration, and an event interface with one event.
  void BuildGauge(const std::string& userType = "Gauge") {
    style = &tb.Enum("GaugeStyle").Constant("gsRound").Constant("gsFlat");
    iface = &tb.Dispatch("_DGauge");
    // Style is a variable and Value a getter with a setter. Each becomes two members of the
    // property model but a single key in the table.
    iface->Variable("Style", 1, style->Ref())
        .PropGet("Value", 2, VtType(VT_I4))
        .PropPut("Value", 2, VtType(VT_I4))
        .Method("Reset", 3)
        .Param("hard", VtType(VT_BOOL));
    events = &tb.Dispatch("_DGaugeEvents");
    events->Method("Changed", 1).Param("NewValue", VtType(VT_I4));
    // Register lists the event interface before the default one, so the first flags, reference and
    // type description read belong to events. The occurrence numbers in the failure tests rest on
    // this order.
    control = &Register(*iface, events, userType);
  }
  // What a failed load leaves once the caller has reset.
  void ExpectForgotten() {
    // LoadClsid moves the returned document into doc even after a failure, so these checks show
    // that a failed load hands back an empty document and not a half-read one.
    EXPECT_EQ(doc.component.clsid, "");
    EXPECT_EQ(doc.component.name, "");
    EXPECT_EQ(doc.component.description, "");
    EXPECT_EQ(doc.component.helpFile, "");
    for (const InterfaceModel* m :
         {&doc.component.propertyModel, &doc.component.methodModel, &doc.component.eventModel}) {
      EXPECT_EQ(m->MemberCount(), 0);
      EXPECT_TRUE(m->iid.IsZero());
      EXPECT_EQ(m->name, "");
    }
    for (const TranslationKind& kind : doc.table) EXPECT_EQ(kind.RowCount(), 0);
    // Counted without clearing doc first: the document of a failed load must itself hold no
    // reference.
    EXPECT_EQ(tb.Outstanding(), 0) << tb.Report();
  }
  void TearDown() override {
    // Clearing comes first, so a reference still open afterwards was leaked by a load and not
    // merely held by doc. This looks at tb alone; a test with a second TypeBuilder has to check
    // that one itself.
    doc.Clear();
    EXPECT_EQ(tb.Outstanding(), 0) << tb.Report();
    EXPECT_EQ(tb.Misuses(), 0);
  }

  TypeNode* style = nullptr;
  TypeNode* iface = nullptr;
  TypeNode* events = nullptr;
  ControlNode* control = nullptr;
};

TEST_F(LoadControlTest, ReadsNamesModelsAndTableAndKeepsNoReferences) {
  tb.SetLibrary("GaugeLib", "仪表盘组件", "C:\\help\\gauge.chm");
  p.files.Put("C:\\help\\gauge.chm", "");
  BuildGauge("Acme.Gauge");
  ASSERT_TRUE(Load());
  EXPECT_TRUE(Messages().empty());
  // The user type is Acme.Gauge, and the part after its last dot becomes the name.
  EXPECT_EQ(doc.component.name, "Gauge");
  EXPECT_EQ(doc.component.description, "仪表盘组件");
  EXPECT_EQ(doc.component.helpFile, "C:\\help\\gauge.chm");
  EXPECT_EQ(Names(doc.component.propertyModel),
            (std::vector<std::string>{"Style", "Style", "Value", "Value"}));
  EXPECT_EQ(Names(doc.component.methodModel), (std::vector<std::string>{"Reset"}));
  EXPECT_EQ(Names(doc.component.eventModel), (std::vector<std::string>{"Changed"}));
  EXPECT_EQ(doc.component.eventModel.name, "_DGaugeEvents");
  EXPECT_EQ(Keys(MemberKind::Constant),
            (std::vector<std::string>{"GaugeStyle.gsRound", "GaugeStyle.gsFlat"}));
  EXPECT_EQ(Keys(MemberKind::Event),
            (std::vector<std::string>{"_DGaugeEvents.Changed", "_DGaugeEvents.Changed.NewValue"}));
  // The control was made once and is gone, and so are the type
  // descriptions: the document holds none.
  EXPECT_EQ(control->creations, 1);
  EXPECT_EQ(control->refs, 0);
  EXPECT_EQ(iface->refs, 0);
  EXPECT_EQ(events->refs, 0);
  EXPECT_EQ(tb.Outstanding(), 0) << tb.Report();
}

// The user type's part after the last dot is the name, so Gauge.Control.1 gives 1. Where that part
// has a blank, the library's name is cut the same way instead, and if the library cannot be read
// the user type stands as it is. An empty user type gives the fixed default name even beside a
// good library name, and an empty library name gives it too.
TEST_F(LoadControlTest, NamesTheComponentFromTheUserTypeOrTheLibrary) {
  struct Case {
    const char* userType;
    const char* libName;
    bool libReadable;
    const char* name;
  } cases[] = {
      {"Gauge.Control.1", "GaugeLib", true, "1"},
      {"Gauge Control", "Acme.GaugeLib", true, "GaugeLib"},
      {"Gauge Control", "GaugeLib", false, "Gauge Control"},
      {"", "GaugeLib", true, "OCX组件"},
      {"Gauge Control", "", true, "OCX组件"},
      {"仪表 盘", "仪表库", true, "仪表库"},
  };
  BuildGauge();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.userType);
    control->userType = c.userType;
    tb.SetLibrary(c.libName, "doc", "");
    // Occurrences are counted since the last reset. Without these two calls a later row's
    // documentation call would no longer be number 1, and an earlier row's failure could linger.
    tb.ClearFailures();
    tb.ResetCalls();
    if (!c.libReadable) tb.FailOn(TypeCall::kLibGetDocumentation, 1);
    ASSERT_TRUE(Load());
    EXPECT_EQ(doc.component.name, c.name);
    // The description comes from the same library call as the library's name, so losing that call
    // empties it while the load still succeeds.
    EXPECT_EQ(doc.component.description, c.libReadable ? "doc" : "");
  }
}

TEST_F(LoadControlTest, HelpFileIsKeptOnlyWhereItIsFound) {
  struct Case {
    const char* named;
    const char* found;
  } cases[] = {
      {"C:\\help\\gauge.chm", "C:\\help\\gauge.chm"},
      {"C:\\help\\missing.chm", ""},
      {"C:/help/other.chm", "C:/help/other.chm"},
      {"C:other.chm", ""},
      // A bare name is looked for where Windows looks, in order, and kept
      // with its folder; one only in the current folder does not count.
      {"gauge.hlp", "C:\\Windows\\system32\\gauge.hlp"},
      {"GAUGE.HLP", "C:\\Windows\\system32\\GAUGE.HLP"},
      {"path.hlp", "D:\\tools\\path.hlp"},
      {"here.hlp", ""},
      {"missing.hlp", ""},
  };
  p.files.Put("C:\\help\\gauge.chm", "");
  p.files.Put("C:/help/other.chm", "");
  p.files.Put("C:\\Windows\\system32\\other.chm", "");  // not where "C:other.chm" is
  // gauge.hlp lies in two search folders. system32 stands earlier in searchFolders, so its path
  // must win over the one in D:\tools.
  p.files.Put("C:\\Windows\\system32\\gauge.hlp", "");
  p.files.Put("D:\\tools\\gauge.hlp", "");
  // Present in the last search folder alone, so finding it shows that the search goes through the
  // whole list.
  p.files.Put("D:\\tools\\path.hlp", "");
  // Stored under its bare name, as a file in the current folder would be. Asking for the name
  // directly would find it, which the load must not do.
  p.files.Put("here.hlp", "");
  p.files.searchFolders = {"C:\\Program Files\\ocxwrap", "C:\\Windows\\system32", "C:\\Windows",
                           "D:\\tools"};
  BuildGauge();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    tb.SetLibrary("GaugeLib", "", c.named);
    ASSERT_TRUE(Load());
    // The kept path is the folder joined to the name as the library spells it, so GAUGE.HLP keeps
    // its capitals although the file was stored in small letters.
    EXPECT_EQ(doc.component.helpFile, c.found);
  }
  // A load that only writes a package does not look for it.
  tb.SetLibrary("GaugeLib", "", "gauge.hlp");
  // The loop above found gauge.hlp, so the empty helpFile below is the effect of Skip. The null
  // memory loads without suggestions, and the component's name must come out the same.
  LoadedControl skipped =
      LoadControl(ControlPorts{p.controls, p.files, HelpFileLookup::Skip}, kTestClsid, nullptr);
  ASSERT_TRUE(skipped.outcome.ok());
  EXPECT_EQ(skipped.document.component.helpFile, "");
  EXPECT_EQ(skipped.document.component.name, doc.component.name);
}

// A control read through the registry where the object itself cannot tell:
// each case breaks one step, with the registry holding the class and
// (unless null) its name.
TEST_F(LoadControlTest, FallsBackToTheRegistryWhereTheControlCannotTell) {
  // After the label, three fields set the object's answers, three inject failures and two fill the
  // registry. A null registeredName leaves no entry, while an empty one makes reading the entry
  // fail.
  struct Case {
    const char* what;
    HResult createResult;
    HResult userTypeResult;
    bool providesClassInfo;
    TypeCall call;   // kCount: nothing injected
    int firstCalls;  // how many of its first calls answer `hr`
    HResult hr;
    const char* registeredName;
    bool classRegistered;
    const char* name;  // null: the load fails with `message`
    const char* message;
  } cases[] = {
      {"licensed", kClassENotLicensed, kOk, true, TypeCall::kCount, 0, kOk, "Gauge", true, "Gauge",
       nullptr},
      {"no IOleObject", kNoInterface, kOk, true, TypeCall::kCount, 0, kOk, "Gauge", true, "Gauge",
       nullptr},
      {"created nothing", kOk, kOk, true, TypeCall::kCreateControl, 1, kOk, "Gauge", true, "Gauge",
       nullptr},
      {"user type not implemented", kOk, kNotImpl, true, TypeCall::kCount, 0, kOk, "Acme.Gauge.1",
       false, "1", nullptr},
      {"user type from the registry", kOk, kOleSUseReg, true, TypeCall::kCount, 0, kOk,
       "Gauge Control", false, "GaugeLib", nullptr},
      {"user type without text", kOk, kOk, true, TypeCall::kGetShortUserType, 1, kOk, "Gauge",
       false, "Gauge", nullptr},
      {"no IProvideClassInfo", kOk, kOk, false, TypeCall::kCount, 0, kOk, nullptr, true, "Gauge",
       nullptr},
      {"class info failed", kOk, kOk, true, TypeCall::kGetClassInfo, 1, kFail, nullptr, true,
       "Gauge", nullptr},
      {"class info missing", kOk, kOk, true, TypeCall::kGetClassInfo, 1, kOk, nullptr, true,
       "Gauge", nullptr},
      {"class attributes", kOk, kOk, true, TypeCall::kGetTypeAttr, 1, kFail, nullptr, true, "Gauge",
       nullptr},
      // Where the registry does not know either, today's messages: nothing
      // created is a failed load, whatever else the registry lacks.
      {"licensed, no library", kClassENotLicensed, kOk, true, TypeCall::kCount, 0, kOk, "Gauge",
       false, nullptr, kLoadFailed},
      {"licensed, library gives nothing", kClassENotLicensed, kOk, true,
       TypeCall::kRegisteredClassInfo, 1, kOk, "Gauge", true, nullptr, kLoadFailed},
      {"licensed, no name", kClassENotLicensed, kOk, true, TypeCall::kCount, 0, kOk, nullptr, true,
       nullptr, kLoadFailed},
      {"licensed, registry name empty", kClassENotLicensed, kOk, true, TypeCall::kCount, 0, kOk, "",
       true, nullptr, kLoadFailed},
      {"licensed, class attributes", kClassENotLicensed, kOk, true, TypeCall::kGetTypeAttr, 1,
       kFail, "Gauge", true, nullptr, kLoadFailed},
      {"created nothing, no name", kOk, kOk, true, TypeCall::kCreateControl, 1, kOk, nullptr, true,
       nullptr, kLoadFailed},
      {"no user type anywhere", kOk, kNotImpl, true, TypeCall::kCount, 0, kOk, nullptr, true,
       nullptr, kNoName},
      {"registry name empty", kOk, kOleSUseReg, true, TypeCall::kCount, 0, kOk, "", true, nullptr,
       kNoName},
      {"no class info anywhere", kOk, kOk, false, TypeCall::kCount, 0, kOk, nullptr, false, nullptr,
       kNoClassInfo},
      {"registered class gives nothing", kOk, kOk, false, TypeCall::kRegisteredClassInfo, 1, kOk,
       nullptr, true, nullptr, kNoClassInfo},
      {"both class attributes", kOk, kOk, true, TypeCall::kGetTypeAttr, 2, kFail, nullptr, true,
       nullptr, kNoClassInfo},
  };
  BuildGauge();
  ASSERT_TRUE(Load());
  // Keys of an undisturbed load from the object itself. Each row that loads must reproduce them,
  // which shows that the registry route reads the same interfaces.
  std::vector<std::vector<std::string>> plain;
  for (MemberKind kind : kAllMemberKinds) plain.push_back(Keys(kind));
  // The registry gets the same class node as the object, so a difference in keys cannot come from
  // different type data.
  TypeNode* gauge = control->classInfo;
  Guid clsid;
  GuidFromString(kTestClsid, &clsid);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages.clear();
    // The rows share one control, so messages, failures, counts, the object's answers and the
    // registry entries are all set anew. A leftover would let a row pass on the setup of the one
    // before.
    tb.ClearFailures();
    tb.ResetCalls();
    control->createResult = c.createResult;
    control->userTypeResult = c.userTypeResult;
    control->providesClassInfo = c.providesClassInfo;
    // With firstCalls at 2, GetTypeAttr fails for the object's class and again for the registered
    // one, so that row fails where the row with 1 loads. kCount keeps the loop from running at
    // all.
    for (int n = 1; c.call != TypeCall::kCount && n <= c.firstCalls; ++n)
      tb.FailOn(c.call, n, c.hr);
    p.controls.registeredUserTypes.clear();
    p.controls.registeredClassInfo.clear();
    if (c.registeredName && *c.registeredName) p.controls.SetUserType(clsid, c.registeredName);
    if (c.registeredName && !*c.registeredName) p.controls.FailUserType(clsid, kRegDbEInvalidValue);
    if (c.classRegistered) tb.RegisterClassInfo(p.controls, clsid, *gauge);
    if (!c.name) {
      EXPECT_FALSE(Load());
      EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
      ExpectForgotten();
      continue;
    }
    // The streamed operand is evaluated only if the assertion fails, which is when a message
    // exists; after a successful load the list is empty and front() would be invalid.
    ASSERT_TRUE(Load()) << Messages().front();
    EXPECT_EQ(doc.component.name, c.name);
    // The description is read from the type library, so it must be there whichever way the class
    // was reached.
    EXPECT_EQ(doc.component.description, "Gauge library");
    std::size_t k = 0;
    for (MemberKind kind : kAllMemberKinds) EXPECT_EQ(Keys(kind), plain[k++]);
    doc.Clear();
    EXPECT_EQ(tb.Outstanding(), 0) << tb.Report();
  }
}

// The registry stands in only for a class that says it is a control: by a
// Control subkey, or by its library declaring the coclass one. Any other
// class with a registered library (an XML document) fails as it always did.
TEST_F(LoadControlTest, OnlyAClassThatSaysItIsAControlIsReadFromTheRegistry) {
  // What creation yields: nothing, because the control is not licensed; an object that cannot give
  // class information; or one that can. The registry may stand in for the first two, given a mark
  // that the class is a control.
  enum class Made { kNothing, kWithoutClassInfo, kWithClassInfo };
  struct Case {
    const char* what;
    Made made;
    bool controlKey;
    bool declaredControl;
    const char* message;  // null: it loads
  } cases[] = {
      {"licensed, Control key", Made::kNothing, true, false, nullptr},
      {"licensed, declared a control", Made::kNothing, false, true, nullptr},
      {"licensed, neither", Made::kNothing, false, false, kLoadFailed},
      {"no class information, Control key", Made::kWithoutClassInfo, true, false, nullptr},
      {"no class information, declared a control", Made::kWithoutClassInfo, false, true, nullptr},
      {"no class information, neither", Made::kWithoutClassInfo, false, false, kNoClassInfo},
      // Its own class information needs no registry to vouch for it.
      {"own class information, neither", Made::kWithClassInfo, false, false, nullptr},
  };
  BuildGauge();
  Guid clsid;
  GuidFromString(kTestClsid, &clsid);
  // The class information and the user type are registered for the whole table, so a refusal below
  // cannot be due to a missing entry.
  tb.RegisterClassInfo(p.controls, clsid, *control->classInfo);
  p.controls.SetUserType(clsid, "Gauge");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages.clear();
    control->createResult = c.made == Made::kNothing ? kClassENotLicensed : kOk;
    control->providesClassInfo = c.made == Made::kWithClassInfo;
    // Written in both cases because the rows share this node: a control flag left from an earlier
    // row would vouch for the class in this one.
    control->classInfo->TypeFlags(c.declaredControl ? kTypeFlagControl : 0);
    p.controls.controlKeys.clear();
    // controlKeys holds class ids as text in the form GuidToString gives, so the id is formatted
    // through it.
    if (c.controlKey) p.controls.controlKeys.insert(GuidToString(clsid));
    if (c.message) {
      EXPECT_FALSE(Load());
      EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
      ExpectForgotten();
      continue;
    }
    ASSERT_TRUE(Load()) << Messages().front();
    EXPECT_EQ(doc.component.name, "Gauge");
    EXPECT_EQ(Keys(MemberKind::Property),
              (std::vector<std::string>{"_DGauge.Style", "_DGauge.Value"}));
    doc.Clear();
  }
}

TEST_F(LoadControlTest, ALicensedControlIsNeverAskedAnything) {
  BuildGauge();
  control->createResult = kClassENotLicensed;
  Guid clsid;
  GuidFromString(kTestClsid, &clsid);
  tb.RegisterClassInfo(p.controls, clsid, *control->classInfo);
  p.controls.SetUserType(clsid, "Gauge");
  ASSERT_TRUE(Load());
  // The counters show which route was taken, which the loaded document would not: the object was
  // neither made nor asked, and the registered class information was fetched exactly once.
  EXPECT_EQ(control->creations, 0);
  EXPECT_EQ(tb.Calls(TypeCall::kGetShortUserType), 0);
  EXPECT_EQ(tb.Calls(TypeCall::kGetClassInfo), 0);
  EXPECT_EQ(tb.Calls(TypeCall::kRegisteredClassInfo), 1);
}

TEST_F(LoadControlTest, EachFailureShowsItsOwnMessage) {
  // This test puts nothing in the registry, so a failure on the object cannot be made good and
  // must surface. An injected kOk means that the call reports success but hands over nothing,
  // which has to count as a failure as well.
  struct Case {
    const char* what;
    TypeCall call;
    int occurrence;
    HResult hr;
    const char* message;
  } cases[] = {
      {"control not created", TypeCall::kCreateControl, 1, kFail, kLoadFailed},
      {"no user type", TypeCall::kGetShortUserType, 1, kFail, kNoName},
      {"user type without text", TypeCall::kGetShortUserType, 1, kOk, kNoName},
      {"no class information", TypeCall::kGetClassInfo, 1, kNoInterface, kNoClassInfo},
      {"class information missing", TypeCall::kGetClassInfo, 1, kOk, kNoClassInfo},
      {"class attributes", TypeCall::kGetTypeAttr, 1, kFail, kNoClassInfo},
      // The class lists its event interface first.
      {"event reference", TypeCall::kGetRefTypeOfImplType, 1, kFail, kEventsFailed},
      {"event description", TypeCall::kGetRefTypeInfo, 1, kFail, kEventsFailed},
      {"event description missing", TypeCall::kGetRefTypeInfo, 1, kOk, kEventsFailed},
      {"event reading", TypeCall::kGetFuncDesc, 1, kFail, kEventsFailed},
      {"default reference", TypeCall::kGetRefTypeOfImplType, 2, kFail, kDefaultFailed},
      {"default reading", TypeCall::kGetVarDesc, 1, kFail, kDefaultFailed},
      {"default names", TypeCall::kGetNames, 3, kFail, kDefaultFailed},
  };
  BuildGauge();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages.clear();
    tb.ClearFailures();
    tb.ResetCalls();
    // The event interface is read before the default one, so reference 1 is for events and 2 for
    // the default. GetVarDesc 1 is already in the default interface, as events has no variable,
    // and so is GetNames 3, since events has a single method.
    tb.FailOn(c.call, c.occurrence, c.hr);
    EXPECT_FALSE(Load());
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
    ExpectForgotten();
  }
}

TEST_F(LoadControlTest, UnknownOrMalformedClsidFailsToLoad) {
  BuildGauge();
  // The first id is well formed but unregistered, the second is no braced id at all. Both give the
  // same message, and the control under kTestClsid is left alone.
  EXPECT_FALSE(LoadClsid("{6D1A0001-0000-4000-8000-000000000002}"));
  EXPECT_FALSE(LoadClsid("Gauge.Control"));
  EXPECT_EQ(Messages(), (std::vector<std::string>{kLoadFailed, kLoadFailed}));
  EXPECT_EQ(control->creations, 0);
}

TEST_F(LoadControlTest, TypeLibraryFailuresAreSkippedSilently) {
  tb.SetLibrary("GaugeLib", "doc", "C:\\gauge.hlp");
  // The file exists, so an empty helpFile below means the library was not read, not that the file
  // was missing.
  p.files.Put("C:\\gauge.hlp", "");
  BuildGauge();
  // An error and a success without a library are treated alike. The user type Gauge is enough for
  // a name, so the load goes on.
  for (HResult hr : {kFail, kOk}) {
    tb.ClearFailures();
    tb.ResetCalls();
    tb.FailOn(TypeCall::kGetContainingTypeLib, 1, hr);
    ASSERT_TRUE(Load());
    EXPECT_EQ(doc.component.description, "");
    EXPECT_EQ(doc.component.helpFile, "");
  }
  EXPECT_TRUE(Messages().empty());
}

TEST_F(LoadControlTest, ChoosesInterfacesByTheirImplementationFlags) {
  TypeNode& d = tb.Dispatch("_DGauge");
  d.Method("Reset", 1);
  TypeNode& e = tb.Dispatch("_DGaugeEvents");
  e.Method("Changed", 1);
  TypeNode& e2 = tb.Dispatch("_DOtherEvents");
  e2.Method("Other", 1);
  // The order is the test: a restricted event interface and an interface without flags come before
  // the wanted pair and must be passed over. The pair is complete at the fourth entry, so the
  // later default interface is never looked at.
  TypeNode& cls = tb.CoClass("Gauge")
                      .Implements(e, kImplTypeDefault | kImplTypeSource | kImplTypeRestricted)
                      .Implements(tb.Dispatch("_DPlain"), 0)
                      .Implements(d, kImplTypeDefault)
                      .Implements(e2, kImplTypeDefault | kImplTypeSource)
                      .Implements(tb.Dispatch("_DLater"), kImplTypeDefault);
  tb.RegisterControl(p.controls, kTestClsid, "Gauge", cls);
  ASSERT_TRUE(Load());
  EXPECT_EQ(doc.component.methodModel.name, "_DGauge");
  EXPECT_EQ(doc.component.eventModel.name, "_DOtherEvents");
  EXPECT_EQ(tb.Calls(TypeCall::kGetImplTypeFlags), 4);  // both found: the walk stops
}

TEST_F(LoadControlTest, UnreadableFlagsSkipTheirEntry) {
  BuildGauge();
  tb.FailOn(TypeCall::kGetImplTypeFlags, 1);  // the event interface's entry
  ASSERT_TRUE(Load());
  // Losing the event interface is no failure; its model and rows just stay empty. Losing the
  // default interface, as in the second half, ends the load.
  EXPECT_EQ(doc.component.eventModel.MemberCount(), 0);
  EXPECT_EQ(doc.table[MemberKind::Event].RowCount(), 0);
  tb.ClearFailures();
  // The first load already used up two flag calls. Without the reset, the next load would start at
  // number 3 and the failure set for number 2 would not strike.
  tb.ResetCalls();
  tb.FailOn(TypeCall::kGetImplTypeFlags, 2);  // the default interface's entry
  EXPECT_FALSE(Load());
  EXPECT_EQ(Messages(), std::vector<std::string>{kNoDefault});
}

TEST_F(LoadControlTest, ControlWithOnlyAnEventInterfaceHasNoDefault) {
  TypeNode& e = tb.Dispatch("_DGaugeEvents");
  e.Method("Changed", 1);
  tb.RegisterControl(p.controls, kTestClsid, "Gauge",
                     tb.CoClass("Gauge").Implements(e, kImplTypeDefault | kImplTypeSource));
  // The default flag on a source interface marks the default event interface; it does not make it
  // the control's default interface.
  EXPECT_FALSE(Load());
  EXPECT_EQ(Messages(), std::vector<std::string>{kNoDefault});
  ExpectForgotten();
}

TEST_F(LoadControlTest, InterfaceNamesThatCannotMakeKeysFailTheLoad) {
  // Keys join names with dots, as in _DGauge.Style, so an interface name that is empty or has a
  // dot of its own is refused. The message tells which interface was at fault: events in the first
  // two rows, the default one in the third.
  struct Case {
    const char* eventsName;
    const char* defaultName;
    const char* message;
  } cases[] = {
      {"Gauge.Events", "_DGauge", kEventsFailed},
      {"", "_DGauge", kEventsFailed},
      {"_DGaugeEvents", "Gauge.Main", kDefaultFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Registering under kTestClsid again puts this row's control in place of the last one.
    // TearDown does not look at lib, so its references are checked inside the loop while it still
    // exists.
    TypeBuilder lib;
    TypeNode& d = lib.Dispatch(c.defaultName);
    d.Method("Reset", 1);
    TypeNode& e = lib.Dispatch(c.eventsName);
    e.Method("Changed", 1);
    lib.RegisterControl(p.controls, kTestClsid, "Gauge",
                        lib.CoClass("Gauge")
                            .Implements(e, kImplTypeDefault | kImplTypeSource)
                            .Implements(d, kImplTypeDefault));
    messages.clear();
    EXPECT_FALSE(Load());
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(lib.Outstanding(), 0) << lib.Report();
  }
}

TEST_F(LoadControlTest, ReplacingAControlWithEventsByOneWithoutEmptiesTheEventModel) {
  BuildGauge();
  ASSERT_TRUE(Load());
  ASSERT_EQ(doc.component.eventModel.MemberCount(), 1);
  // A second library lets the references of the two controls be counted apart.
  TypeBuilder plain;
  TypeNode& d = plain.Dispatch("_DPlain");
  d.Method("Go", 1);
  plain.RegisterControl(p.controls, kTestClsid, "Plain", plain.CoClass("Plain").Implements(d, 1));
  ASSERT_TRUE(Load());
  // A model carried over from the first control would still hold its member Changed, its interface
  // id and its name.
  EXPECT_EQ(doc.component.eventModel.MemberCount(), 0);
  EXPECT_TRUE(doc.component.eventModel.iid.IsZero());
  EXPECT_EQ(doc.component.eventModel.name, "");
  EXPECT_EQ(tb.Outstanding(), 0) << tb.Report();  // the first control's members are gone
  // plain is destroyed when the test body ends, before TearDown runs, so the document is cleared
  // and the references counted here.
  doc.Clear();
  EXPECT_EQ(plain.Outstanding(), 0) << plain.Report();
}

// A control with something of every shape, for failures injected anywhere.
ControlNode& BuildRichControl(TypeBuilder& tb, HeadlessControls& controls) {
  // The enumeration is reached in three ways below: directly by Style, through the alias by Mode,
  // and behind a pointer by the unnamed parameter of Move. Each gives the load further type
  // descriptions to fetch and release.
  TypeNode& style = tb.Enum("GaugeStyle").Constant("gsRound").Doc("圆").Constant("gsFlat");
  TypeNode& styleAlias = tb.Alias("GaugeStyleAlias", style.Ref());
  TypeNode& d = tb.Dispatch("_DGauge");
  d.Variable("Style", 1, style.Ref())
      .Variable("ForeColor", -513, tb.OleColor().Ref())
      .PropGet("Font", -512, PtrTo(tb.FontDisp().Ref()))
      .PropPut("Font", -512, PtrTo(tb.FontDisp().Ref()))
      .PropGet("Mode", 2, styleAlias.Ref())
      .PropPut("Mode", 2, styleAlias.Ref())
      .PropGet("Data", 3, VtType(VT_VARIANT))
      .Method("Move", 4)
      .Param("x", VtType(VT_I4))
      .Param("", PtrTo(style.Ref()))
      .Doc("移动");
  TypeNode& e = tb.Dispatch("_DGaugeEvents");
  e.Method("Click", -600).Method("Changed", 1).Param("NewValue", PtrTo(VtType(VT_BSTR)));
  // The blank in the user type makes the load ask the library for a name, so that call too is
  // among those that can be made to fail.
  return tb.RegisterControl(controls, kTestClsid, "Gauge Control",
                            tb.CoClass("Gauge")
                                .Implements(e, kImplTypeDefault | kImplTypeSource)
                                .Implements(d, kImplTypeDefault));
}

TEST_F(LoadControlTest, AFailureAtAnyCallLeavesNothingOutstanding) {
  ControlNode& rich = BuildRichControl(tb, p.controls);
  int injected = 0;
  // Made as itself, then read from the registry as a licensed control.
  for (bool licensed : {false, true}) {
    SCOPED_TRACE(licensed ? "licensed" : "created");
    if (licensed) {
      Guid clsid;
      GuidFromString(kTestClsid, &clsid);
      // Nothing sets this back, so the licensed pass has to be the second one.
      rich.createResult = kClassENotLicensed;
      tb.RegisterClassInfo(p.controls, clsid, *rich.classInfo);
      p.controls.SetUserType(clsid, "Gauge");
    }
    tb.ClearFailures();
    tb.ResetCalls();
    // An undisturbed load comes first to learn how often each call is made. The counts are taken
    // again for the licensed pass, because the registry route makes different calls.
    ASSERT_TRUE(Load());
    doc.Clear();
    std::array<int, kTypeCallCount> counts;
    for (int k = 0; k < kTypeCallCount; ++k) counts[k] = tb.Calls(static_cast<TypeCall>(k));
    for (int k = 0; k < kTypeCallCount; ++k) {
      for (int n = 1; n <= counts[k]; ++n) {
        // Each call is failed once with an error and once as a success that gives nothing, so a
        // call made 3 times leads to 6 loads.
        for (HResult hr : {kFail, kOk}) {
          SCOPED_TRACE(std::string(TypeCallName(static_cast<TypeCall>(k))) + " #" +
                       std::to_string(n) + (hr == kOk ? " (empty)" : ""));
          tb.ClearFailures();
          tb.ResetCalls();
          tb.FailOn(static_cast<TypeCall>(k), n, hr);
          // Either outcome will do, since some failures are skipped and others end the load. What
          // matters is that no reference stays open once the document is empty. The assertions
          // stop at the first leak, which would spoil the counts of the loads after it.
          if (Load()) doc.Clear();
          ASSERT_EQ(tb.Outstanding(), 0) << tb.Report();
          ASSERT_EQ(tb.Misuses(), 0);
          ++injected;
        }
      }
    }
  }
  // Keeps the test from passing on nothing: if the calls were no longer counted, the loops above
  // would be empty and no assertion in them would run.
  EXPECT_GT(injected, 120);
}

TEST_F(LoadControlTest, MembersTheHostCannotUseAreCountedAsUnsupported) {
  TypeNode& d = tb.Dispatch("_DGauge");
  // Blob returns an IUnknown and Many has -1 optional parameters, which is how COM marks a
  // variable argument list; neither can be used by the host.
  d.Method("Reset", 1)
      .Method("Blob", 2)
      .Returns(VtType(VT_UNKNOWN))
      .Method("Many", 3)
      .Optional(-1)
      .PropGet("Data", 4, VtType(VT_VARIANT));  // a method, and supported
  TypeNode& e = tb.Dispatch("_DGaugeEvents");
  e.Method("Changed", 1).Param("text", PtrTo(VtType(VT_BSTR)));
  Register(d, &e);
  ASSERT_TRUE(Load());
  // The rows stand in the order of declaration, so the two middle ones are Blob and Many.
  EXPECT_EQ(StatesOf(doc.table[MemberKind::Method]),
            (std::vector<std::int32_t>{kOn, kUnsupported, kUnsupported, kOn}));
  // Counts over the whole table: the two methods, and one more from the event, whose text argument
  // is passed by pointer.
  EXPECT_EQ(doc.table.CountState(kUnsupported), 3);
}

}  // namespace
}  // namespace ocx::testing
