#include "typemodel/type_reading.h"
#include "typemodel_fixture.h"

namespace ocx::testing {
namespace {

class ReadInterfaceTest : public ::testing::Test {
 protected:
  HResult Read(TypeNode& iface, bool withProperties = true) {
    return ReadInterface(methods, iface, withProperties ? &properties : nullptr);
  }
  std::vector<std::string> Names(const InterfaceModel& model) const {
    std::vector<std::string> names;
    for (const MemberInfo& m : model.members) names.emplace_back(m.name);
    return names;
  }
  void TearDown() override {
    methods.Clear();
    properties.Clear();
    EXPECT_EQ(tb.Outstanding(), 0) << tb.Report();
    EXPECT_EQ(tb.Misuses(), 0);
  }

  TypeBuilder tb;
  InterfaceModel methods;
  InterfaceModel properties;
};

TEST_F(ReadInterfaceTest, PropertiesMoveInReverseOrderAndMethodsKeepTheirs) {
  TypeNode& d = tb.Dispatch("_DGauge");
  d.PropGet("Value", 1, VtType(VT_I4))
      .PropPut("Value", 1, VtType(VT_I4))
      .Method("Reset", 2)
      .PropGet("Caption", 3, VtType(VT_BSTR))
      .Method("Refresh", 4)
      .Variable("Min", 5, VtType(VT_I2))
      .Variable("Count", 6, VtType(VT_I4), VARFLAG_FREADONLY);
  ASSERT_EQ(Read(d), kOk);
  EXPECT_EQ(Names(methods), (std::vector<std::string>{"Reset", "Refresh"}));
  // Interface order: Value get, Value put, Caption get, then the variables'
  // get and put members.
  EXPECT_EQ(Names(properties),
            (std::vector<std::string>{"Count", "Min", "Min", "Caption", "Value", "Value"}));
  EXPECT_EQ(properties.Member(1)->invokeKind, INVOKE_PROPERTYPUT);
  EXPECT_EQ(properties.Member(2)->invokeKind, INVOKE_PROPERTYGET);
  EXPECT_EQ(properties.Member(4)->invokeKind, INVOKE_PROPERTYPUT);  // the put stands first
  EXPECT_EQ(properties.Member(5)->invokeKind, INVOKE_PROPERTYGET);
  EXPECT_EQ(properties.name, "_DGauge");
  EXPECT_EQ(properties.iid, methods.iid);
  EXPECT_FALSE(methods.iid.IsZero());
}

TEST_F(ReadInterfaceTest, AccessorsThatCannotBePropertiesStayMethodsWithAPrefix) {
  TypeNode& font = tb.FontDisp();
  TypeNode& d = tb.Dispatch("_DGauge");
  d.PropGet("Data", 1, VtType(VT_VARIANT))  // returns a variant
      .PropGet("Item", 2, VtType(VT_I4))
      .Param("index", VtType(VT_I4))  // a get with a parameter
      .PropPut("Pair", 3, VtType(VT_I4))
      .Param("second", VtType(VT_I4))  // a put of two
      .PropGet("Font", 4, PtrTo(font.Ref()))
      .PropPut("Font", 4, PtrTo(font.Ref()))
      .PropPutRef("Font", 4, PtrTo(font.Ref()))  // a put is there: stays a method
      .PropGet("Picture", 5, PtrTo(tb.PictureDisp().Ref()))
      .PropPutRef("Picture", 5, PtrTo(tb.PictureDisp().Ref()))  // no put: a property
      .PropPut("Orphan", 6, VtType(VT_I4))                      // no get
      .PropGet("Size", 7, VtType(VT_I4))
      .PropPut("Size", 7, VtType(VT_I2))  // another type than the get's
      .PropGet("Flag", 8, VtType(VT_BOOL))
      .Function("Flag", 8, INVOKE_PROPERTYPUT, VtType(VT_VOID))
      .Param("", VtType(VT_BOOL), kParamFlagOut)  // its one value is out
      .PropGet("Nothing", 9, VtType(VT_VOID));    // a get of no value
  ASSERT_EQ(Read(d), kOk);
  EXPECT_EQ(Names(methods),
            (std::vector<std::string>{"get_Data", "get_Item", "put_Pair", "putref_Font",
                                      "put_Orphan", "put_Size", "put_Flag", "get_Nothing"}));
  EXPECT_EQ(Names(properties),
            (std::vector<std::string>{"Flag", "Size", "Picture", "Picture", "Font", "Font"}));
  EXPECT_EQ(properties.Member(4)->invokeKind, INVOKE_PROPERTYPUT);
  EXPECT_EQ(properties.Member(4)->Param(0).type.flags & kTypeFont, kTypeFont);
}

TEST_F(ReadInterfaceTest, VariablesAddOnlyTheAccessorsTheFunctionsLack) {
  TypeNode& d = tb.Dispatch("_DGauge");
  d.PropGet("Max", 1, VtType(VT_I4))
      .Variable("Max", 1, VtType(VT_I4))  // only a put is added
      .Variable("Hidden", 2, VtType(VT_I4), VARFLAG_FHIDDEN)
      .Variable("Restricted", 3, VtType(VT_I4), VARFLAG_FRESTRICTED)
      .Variable("Static", 4, VtType(VT_I4))
      .VarKind(VAR_STATIC);
  ASSERT_EQ(Read(d), kOk);
  ASSERT_EQ(Names(properties), (std::vector<std::string>{"Max", "Max"}));
  const MemberInfo& put = *properties.Member(0);
  EXPECT_EQ(put.invokeKind, INVOKE_PROPERTYPUT);
  EXPECT_EQ(put.returnType.vt, VT_VOID);
  ASSERT_EQ(put.ParamCount(), 1);
  EXPECT_EQ(put.Param(0).name, "参数");
  EXPECT_EQ(put.Param(0).type.vt, VT_I4);
  EXPECT_EQ(put.optionalCount, 0);
}

TEST_F(ReadInterfaceTest, HiddenRestrictedAndNonDispatchFunctionsAreNotRead) {
  TypeNode& d = tb.Dispatch("_DGauge");
  d.Method("Shown", 1)
      .Method("Hidden", 2)
      .FuncFlags(FUNCFLAG_FHIDDEN)
      .Method("Restricted", 3)
      .FuncFlags(FUNCFLAG_FRESTRICTED)
      .Method("Bindable", 4)
      .FuncFlags(FUNCFLAG_FBINDABLE | 0x100)  // high byte is not looked at
      .Method("Virtual", 5)
      .FuncKind(FUNC_PUREVIRTUAL);
  ASSERT_EQ(Read(d), kOk);
  EXPECT_EQ(Names(methods), (std::vector<std::string>{"Shown", "Bindable"}));
}

TEST_F(ReadInterfaceTest, FunctionsCarryTheirParametersNamesDefaultsAndOutFlags) {
  TypeNode& d = tb.Dispatch("_DGauge");
  Variant seven;
  seven.vt = VT_I4;
  seven.integer = 7;
  d.Method("Move", 1)
      .Returns(VtType(VT_BOOL))
      .Param("x", VtType(VT_INT))
      .Param("", PtrTo(VtType(VT_I4)), kParamFlagOut)
      .Param("step", VtType(VT_I4))
      .DefaultValue(seven)
      .Optional(1);
  ASSERT_EQ(Read(d), kOk);
  ASSERT_EQ(methods.MemberCount(), 1);
  const MemberInfo& m = *methods.Member(0);
  EXPECT_EQ(m.memberId, 1);
  EXPECT_EQ(m.invokeKind, INVOKE_FUNC);
  EXPECT_EQ(m.optionalCount, 1);
  EXPECT_EQ(m.returnType.vt, VT_BOOL);
  ASSERT_EQ(m.ParamCount(), 3);
  EXPECT_EQ(m.Param(0).name, "x");
  EXPECT_EQ(m.Param(0).type.vt, VT_I4);
  EXPECT_EQ(m.Param(1).name, "参数2");
  EXPECT_EQ(m.Param(1).type.flags, kTypeOut);
  EXPECT_EQ(m.Param(1).type.pointerDepth, 1);
  EXPECT_EQ(m.Param(2).type.flags, kTypeHasDefault);
  EXPECT_EQ(m.Param(2).defaultValue.integer, 7);
  EXPECT_TRUE(m.Param(0).defaultValue.IsEmpty());
  EXPECT_EQ(m.typeInfo.get(), &d);
}

TEST_F(ReadInterfaceTest, EventsAreTheFunctionsInDeclarationOrderWithoutVariables) {
  TypeNode& e = tb.Dispatch("_DGaugeEvents");
  e.Method("Changed", 1)
      .Param("NewValue", VtType(VT_I4))
      .PropGet("Odd", 2, VtType(VT_I4))
      .Method("Click", -600)
      .Variable("State", 3, VtType(VT_I4));
  ASSERT_EQ(ReadInterface(methods, e, nullptr), kOk);
  EXPECT_EQ(Names(methods), (std::vector<std::string>{"Changed", "Odd", "Click"}));
  EXPECT_EQ(methods.name, "_DGaugeEvents");
}

TEST_F(ReadInterfaceTest, AFailingCallEndsTheReadWithItsCodeAndKeepsWhatWasRead) {
  TypeNode& d = tb.Dispatch("_DGauge");
  d.Method("One", 1)
      .Param("a", VtType(VT_I4))
      .Method("Two", 2)
      .Param("b", VtType(VT_I4))
      .Method("Three", 3)
      .Param("c", VtType(VT_I4));
  const HResult code = static_cast<HResult>(0x80020009u);
  tb.FailOn(TypeCall::kGetFuncDesc, 3, code);
  EXPECT_EQ(Read(d), code);
  EXPECT_EQ(Names(methods), (std::vector<std::string>{"One", "Two"}));

  tb.ResetCalls();
  tb.ClearFailures();
  tb.FailOn(TypeCall::kGetNames, 2, code);
  EXPECT_EQ(Read(d), code);
  EXPECT_EQ(methods.MemberCount(), 2);  // the second member was made, its names never came
  tb.ClearFailures();
  ASSERT_EQ(Read(d), kOk);  // a new read starts from a clear model
  EXPECT_EQ(methods.MemberCount(), 3);
}

TEST_F(ReadInterfaceTest, AMemberWithoutParametersIsNamedAndDescribedInOneCall) {
  TypeNode& d = tb.Dispatch("_DGauge");
  d.PropGet("Value", 1, VtType(VT_I4))
      .Doc("the value")
      .PropPut("Value", 1, VtType(VT_I4))
      .Method("Reset", 2)
      .Doc("starts again")
      .Method("Move", 3)
      .Param("by", VtType(VT_I4))
      .Doc("moves")
      .Variable("Min", 4, VtType(VT_I2))
      .Doc("the least");
  ASSERT_EQ(Read(d), kOk);
  // Names came with the descriptions: only the member with a parameter and
  // the setter asked for names.
  EXPECT_EQ(tb.Calls(TypeCall::kGetNames), 2);
  EXPECT_EQ(Names(methods), (std::vector<std::string>{"Reset", "Move"}));
  EXPECT_TRUE(methods.Member(0)->described);
  EXPECT_EQ(methods.Member(0)->description, "starts again");
  EXPECT_FALSE(methods.Member(1)->described);  // its rows ask when they need it
  EXPECT_EQ(methods.Member(1)->Param(0).name, "by");
  // The setter shares the getter's identifier and so its description.
  for (const MemberInfo& m : properties.members) {
    SCOPED_TRACE(m.name + (m.invokeKind == INVOKE_PROPERTYPUT ? " put" : " get"));
    EXPECT_TRUE(m.described);
    EXPECT_EQ(m.description, m.name == "Value" ? "the value" : "the least");
  }

  // Where the documentation cannot be read, the names are asked as for any
  // member, and the description is left to the rows.
  tb.ResetCalls();
  tb.FailOn(TypeCall::kGetDocumentation, 3);  // Reset's: after the interface's and Value's
  ASSERT_EQ(Read(d), kOk);
  EXPECT_EQ(Names(methods), (std::vector<std::string>{"Reset", "Move"}));
  EXPECT_FALSE(methods.Member(0)->described);
  // And where neither can, the read ends with the names' failure.
  const HResult code = static_cast<HResult>(0x8002802Bu);
  tb.ResetCalls();
  tb.ClearFailures();
  tb.FailOn(TypeCall::kGetDocumentation, 3);
  tb.FailOn(TypeCall::kGetNames, 2, code);  // after the setter's
  EXPECT_EQ(Read(d), code);
}

TEST_F(ReadInterfaceTest, EveryFunctionIsNamedByAskingForItsIdentifier) {
  TypeNode& d = tb.Dispatch("_DGauge");
  d.PropGet("Value", 1, VtType(VT_I4))
      .Doc("the value")
      .PropPut("Value", 1, VtType(VT_I4))  // after its getter
      .PropPut("Scale", 2, VtType(VT_R8))  // before its getter
      .PropGet("Scale", 2, VtType(VT_R8))
      .Method("Move", 3)
      .Param("by", VtType(VT_I4))
      .Param("", VtType(VT_I4))
      .Function("Move", 3, INVOKE_PROPERTYPUT, VtType(VT_VOID))  // three parameters
      .Param("x", VtType(VT_I4))
      .Param("y", VtType(VT_I4))
      .Param("z", VtType(VT_I4))
      .Method("Hidden", 4)
      .FuncFlags(FUNCFLAG_FHIDDEN)
      .PropPut("Shown", 4, VtType(VT_I4));  // first read, not first declared
  ASSERT_EQ(Read(d), kOk);
  // Every function with parameters asks for its names (the two setters,
  // both Moves, Shown); one without asks for its documentation.
  EXPECT_EQ(tb.Calls(TypeCall::kGetNames), 5);
  std::vector<std::string> seen;
  for (const InterfaceModel* model : {&methods, &properties})
    for (const MemberInfo& m : model->members) {
      std::string text = std::string(m.name) + "(";
      for (const ParamInfo& param : m.params) text += std::string(param.name) + " ";
      seen.push_back(text + ")" + (m.described ? std::string(m.description) : "?"));
    }
  // What asking gives here: the first function's names (the hidden one's
  // for Shown), an unnamed place by its number; properties in reverse order.
  EXPECT_EQ(seen, (std::vector<std::string>{"Move(by 参数2 )?", "put_Move(by 参数2 参数3 )?",
                                            "put_Hidden(参数1 )?", "Scale()", "Scale(参数1 )",
                                            "Value(参数1 )the value", "Value()the value"}));
}

TEST(InterfaceModelRecords, ClearingDropsEveryMemberAndForgetsTheInterface) {
  InterfaceModel model;
  model.members.emplace_back();
  model.members.emplace_back();
  model.iid.data1 = 5;
  model.name = "_DGauge";
  model.Clear();
  EXPECT_EQ(model.MemberCount(), 0);
  EXPECT_TRUE(model.iid.IsZero());
  EXPECT_EQ(model.name, "");
}

}  // namespace
}  // namespace ocx::testing
