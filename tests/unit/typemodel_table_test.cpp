#include "typemodel_fixture.h"

namespace ocx::testing {
namespace {

using Keys_ = std::vector<std::string>;

std::vector<int> ParamsOf(const TranslationKind& rows, int member) {
  const TranslationKind::RowList list = rows.ParamRows(member);
  return std::vector<int>(list.begin(), list.end());
}

class TranslationTableTest : public TypeModelTest {
 protected:
  void TearDown() override {
    doc.Clear();
    EXPECT_EQ(tb.Outstanding(), 0) << tb.Report();
  }
  const TranslationKind& Rows(MemberKind kind) const { return doc.table[kind]; }
};

TEST_F(TranslationTableTest, MemberParameterAndConstantRowsHaveDottedKeys) {
  TypeNode& style = tb.Enum("GaugeStyle").Constant("gsRound").Constant("gsFlat");
  TypeNode& shape = tb.Enum("GaugeShape").Constant("shBox");
  TypeNode& dotted = tb.Enum("Gauge.Kind").Constant("gkA");
  TypeNode& onlyMethods = tb.Enum("MoveMode").Constant("mmFast");
  TypeNode& d = tb.Dispatch("_DGauge");
  d.PropGet("Style", 1, style.Ref())
      .PropPut("Style", 1, style.Ref())
      .Variable("Kind", 2, dotted.Ref())
      .Variable("Shape", 3, shape.Ref())
      .Variable("Fill", 4, style.Ref())  // the same enumeration again
      .Method("Move", 5)
      .Param("x", VtType(VT_I4))
      .Param("mode", onlyMethods.Ref())
      .Method("Do.It", 6)
      .Param("y", VtType(VT_I4))
      .Method("Reset", 7)
      .Param("a.b", VtType(VT_I4))
      .Param("hard", VtType(VT_BOOL));
  TypeNode& e = tb.Dispatch("_DGaugeEvents");
  e.Method("Changed", 1).Param("NewValue", VtType(VT_I4)).Method("Click", -600);
  Register(d, &e);
  ASSERT_TRUE(Load());

  // Properties in the property model's (reverse) order, one row per name.
  EXPECT_EQ(Keys(MemberKind::Property),
            (Keys_{"_DGauge.Fill", "_DGauge.Shape", "_DGauge.Kind", "_DGauge.Style"}));
  EXPECT_EQ(Keys(MemberKind::Method), (Keys_{"_DGauge.Move", "_DGauge.Move.x", "_DGauge.Move.mode",
                                             "_DGauge.Reset", "_DGauge.Reset.hard"}));
  EXPECT_EQ(
      Keys(MemberKind::Event),
      (Keys_{"_DGaugeEvents.Changed", "_DGaugeEvents.Changed.NewValue", "_DGaugeEvents.Click"}));
  // Constants in order of first use; each enumeration once; none from
  // methods; none from an enumeration with a dot in its name.
  EXPECT_EQ(Keys(MemberKind::Constant),
            (Keys_{"GaugeStyle.gsRound", "GaugeStyle.gsFlat", "GaugeShape.shBox"}));

  const TranslationKind& methods = Rows(MemberKind::Method);
  EXPECT_EQ(methods.Row(0).member, doc.component.methodModel.Member(0));
  EXPECT_EQ(methods.Row(1).member, nullptr);
  EXPECT_EQ(StatesOf(methods), (std::vector<std::int32_t>(5, kOn)));
  for (const TableRow& row : Rows(MemberKind::Constant)) EXPECT_EQ(row.member, nullptr);
  // The row of a property with a get and a put refers to the put, which
  // stands first in the property model when the get is declared first.
  const MemberInfo* styleRef = Rows(MemberKind::Property).Row(3).member;
  ASSERT_NE(styleRef, nullptr);
  EXPECT_EQ(styleRef->invokeKind, INVOKE_PROPERTYPUT);
}

TEST_F(TranslationTableTest, RepeatedNamesAddOnlyTheirNewKeys) {
  TypeNode& d = tb.Dispatch("_DGauge");
  d.Method("Draw", 1)
      .Param("a", VtType(VT_I4))
      .Method("Other", 2)
      .Param("a", VtType(VT_I4))
      .Method("Draw", 3)  // same name: no second member row
      .Param("a", VtType(VT_I4))
      .Param("b", VtType(VT_I4));
  Register(d);
  memory.Remember("a", "甲", "第一个");
  ASSERT_TRUE(Load());
  EXPECT_EQ(Keys(MemberKind::Method), (Keys_{"_DGauge.Draw", "_DGauge.Draw.a", "_DGauge.Other",
                                             "_DGauge.Other.a", "_DGauge.Draw.b"}));
  const TranslationKind& rows = Rows(MemberKind::Method);
  EXPECT_EQ(rows.Row(1).name, "甲");
  EXPECT_EQ(rows.Row(3).name, "甲");
  EXPECT_EQ(rows.Row(3).description, "第一个");
  EXPECT_EQ(rows.Row(0).member, doc.component.methodModel.Member(0));
  // The later Draw's new parameter is the first Draw's, wherever it stands.
  EXPECT_EQ(ParamsOf(rows, 0), (std::vector<int>{1, 4}));
  EXPECT_EQ(ParamsOf(rows, 2), std::vector<int>{3});
  EXPECT_EQ(rows.Row(4).role, RowRole::Parameter);
  EXPECT_EQ(rows.Row(4).parent, 0);
  EXPECT_EQ(rows.Row(4).ShortKey(), "b");
}

TEST_F(TranslationTableTest, RowsKnowTheirRoleParentAndOwnName) {
  TypeNode& style = tb.Enum("GaugeStyle").Constant("gsRound").Constant("gsFlat");
  TypeNode& dotted = tb.Enum("Gauge.Kind").Constant("gkA");
  TypeNode& d = tb.Dispatch("_DGauge");
  d.Variable("Style", 1, style.Ref())
      .Variable("Kind", 2, dotted.Ref())
      .Variable("Size", 3, VtType(VT_I4))
      .Method("Move", 4)
      .Param("x", VtType(VT_I4))
      .Param("mode", style.Ref());
  TypeNode& e = tb.Dispatch("_DGaugeEvents");
  e.Method("Changed", 1).Param("NewValue", VtType(VT_I4));
  Register(d, &e);
  ASSERT_TRUE(Load());

  struct Expect {
    MemberKind kind;
    const char* key;
    RowRole role;
    int parent;
    const char* shortKey;
    std::vector<int> params;
  };
  const Expect expected[] = {
      {MemberKind::Method, "_DGauge.Move", RowRole::Member, -1, "Move", {1, 2}},
      {MemberKind::Method, "_DGauge.Move.x", RowRole::Parameter, 0, "x", {}},
      {MemberKind::Method, "_DGauge.Move.mode", RowRole::Parameter, 0, "mode", {}},
      {MemberKind::Event, "_DGaugeEvents.Changed", RowRole::Member, -1, "Changed", {1}},
      {MemberKind::Event, "_DGaugeEvents.Changed.NewValue", RowRole::Parameter, 0, "NewValue", {}},
      {MemberKind::Property, "_DGauge.Size", RowRole::Member, -1, "Size", {}},
      {MemberKind::Constant, "GaugeStyle.gsRound", RowRole::Constant, -1, "gsRound", {}},
  };
  for (const Expect& x : expected) {
    SCOPED_TRACE(x.key);
    const int at = Row(x.kind, x.key);
    ASSERT_GE(at, 0);
    const TableRow& row = Rows(x.kind).Row(at);
    EXPECT_EQ(row.role, x.role);
    if (x.role != RowRole::Constant) {
      EXPECT_EQ(row.parent, x.parent);
    }
    EXPECT_EQ(row.ShortKey(), x.shortKey);
    EXPECT_EQ(ParamsOf(Rows(x.kind), at), x.params);
  }

  // A property knows its enumeration: one with a dot in its name has no
  // constant rows, but its count and the information button stay.
  const TranslationTable& table = doc.table;
  ASSERT_EQ(table.EnumerationCount(), 2);
  const TableRow& styleRow =
      Rows(MemberKind::Property).Row(Row(MemberKind::Property, "_DGauge.Style"));
  const TableRow& kindRow =
      Rows(MemberKind::Property).Row(Row(MemberKind::Property, "_DGauge.Kind"));
  const TableRow& sizeRow =
      Rows(MemberKind::Property).Row(Row(MemberKind::Property, "_DGauge.Size"));
  ASSERT_GE(styleRow.enumeration, 0);
  ASSERT_GE(kindRow.enumeration, 0);
  EXPECT_EQ(styleRow.enumerations, std::vector<int>{styleRow.enumeration});
  const EnumerationInfo& styleEnum = table.Enumeration(styleRow.enumeration);
  EXPECT_EQ(styleEnum.name, "GaugeStyle");
  EXPECT_EQ(styleEnum.declared, 2);
  EXPECT_EQ(styleEnum.constants, (std::vector<int>{0, 1}));
  for (const TableRow& constant : Rows(MemberKind::Constant))
    EXPECT_EQ(constant.parent, styleRow.enumeration);
  const EnumerationInfo& kindEnum = table.Enumeration(kindRow.enumeration);
  EXPECT_EQ(kindEnum.name, "Gauge.Kind");
  EXPECT_EQ(kindEnum.declared, 1);
  EXPECT_TRUE(kindEnum.constants.empty());
  EXPECT_EQ(sizeRow.enumeration, -1);
  EXPECT_TRUE(sizeRow.enumerations.empty());

  // The document keeps no type description of the control.
  EXPECT_EQ(tb.Outstanding(), 0) << tb.Report();
}

// What cannot be read at the load is left out of the rows the editing reads.
TEST_F(TranslationTableTest, UnreadableEnumerationsAndConstantsAreLeftOut) {
  TypeNode& style = tb.Enum("GaugeStyle").Constant("gsRound").Constant("gsFlat").Constant("gsTall");
  TypeNode& d = tb.Dispatch("_DGauge");
  d.Variable("Style", 1, style.Ref(), VARFLAG_FREADONLY);
  Register(d);
  tb.ResetCalls();
  ASSERT_TRUE(Load());
  // The constants are read last: the last reference followed is the enumeration's.
  const int lastReference = tb.Calls(TypeCall::kGetRefTypeInfo);
  struct Case {
    const char* what;
    TypeCall call;
    int occurrence;
    bool hasEnumeration;
    std::vector<int> constants;
  };
  const Case cases[] = {
      // GetVarDesc 1 is the variable's, 2 to 4 the constants'.
      {"a constant's description", TypeCall::kGetVarDesc, 4, true, {0, 1}},
      {"the enumeration's reference", TypeCall::kGetRefTypeInfo, lastReference, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tb.ResetCalls();
    tb.FailOn(c.call, c.occurrence);
    ASSERT_TRUE(Load());
    const TableRow& row = Rows(MemberKind::Property).Row(0);
    EXPECT_EQ(row.enumeration >= 0, c.hasEnumeration);
    if (row.enumeration < 0) continue;
    EXPECT_EQ(doc.table.Enumeration(row.enumeration).declared, 3);
    EXPECT_EQ(doc.table.Enumeration(row.enumeration).constants, c.constants);
  }
}

TEST_F(TranslationTableTest, NamesComeFromMemoryThenStockNamesThenDocumentation) {
  TypeNode& d = tb.Dispatch("_DGauge");
  d.PropGet("Text", -517, VtType(VT_BSTR))
      .Doc("the text")
      .PropGet("Caption", -518, VtType(VT_BSTR))
      .Doc("the caption")
      .PropGet("Enabled", -514, VtType(VT_BOOL))
      .Doc("enabled")
      .PropGet("Value", 1, VtType(VT_I4))
      .Doc("the value")
      .PropGet("Unknown", -530, VtType(VT_I4))
      .PropGet("Data", 2, VtType(VT_VARIANT))
      .Doc("raw data");  // stays a method as get_Data
  TypeNode& e = tb.Dispatch("_DGaugeEvents");
  e.Method("Click", -600).Doc("clicked").Param("Button", VtType(VT_I2));
  Register(d, &e);
  memory.Remember("Caption", "", "来自记忆的说明");  // empty name: the stock name applies
  memory.Remember("Enabled", "可用", "");            // empty description: the documentation
  memory.Remember("Value", "数值", "当前数值");
  memory.Remember("get_Data", "取数据", "");  // looked up by the prefixed name
  memory.Remember("Button", "按钮", "哪个键");

  struct Expect {
    MemberKind kind;
    const char* key;
    const char* name;
    const char* description;
  };
  auto check = [&](const std::vector<Expect>& expected) {
    for (const Expect& x : expected) {
      SCOPED_TRACE(x.key);
      int row = Row(x.kind, x.key);
      ASSERT_GE(row, 0);
      EXPECT_EQ(Rows(x.kind).Row(row).name, x.name);
      EXPECT_EQ(Rows(x.kind).Row(row).description, x.description);
    }
  };

  ASSERT_TRUE(Load());
  check({
      {MemberKind::Property, "_DGauge.Text", "文本", "the text"},
      {MemberKind::Property, "_DGauge.Caption", "标题", "来自记忆的说明"},
      {MemberKind::Property, "_DGauge.Enabled", "可用", "enabled"},
      {MemberKind::Property, "_DGauge.Value", "数值", "当前数值"},
      {MemberKind::Property, "_DGauge.Unknown", "", ""},
      {MemberKind::Method, "_DGauge.get_Data", "取数据", "raw data"},
      {MemberKind::Event, "_DGaugeEvents.Click", "组件被单击", "clicked"},
      {MemberKind::Event, "_DGaugeEvents.Click.Button", "按钮", "哪个键"},
  });

  // While a package is read the memory is not asked.
  readingPackage = true;
  ASSERT_TRUE(Load());
  check({
      {MemberKind::Property, "_DGauge.Enabled", "允许", "enabled"},
      {MemberKind::Property, "_DGauge.Value", "", "the value"},
      {MemberKind::Method, "_DGauge.get_Data", "", "raw data"},
      {MemberKind::Event, "_DGaugeEvents.Click.Button", "", ""},
  });
}

// The glossary comes last: after the memory and the stock names for a name,
// after the memory and the documentation for a description.
TEST_F(TranslationTableTest, TheFallbackFillsOnlyWhatNothingElseGave) {
  TypeNode& style = tb.Enum("GaugeStyle").Constant("gsRound");
  TypeNode& d = tb.Dispatch("_DGauge");
  d.PropGet("Caption", -518, VtType(VT_BSTR))  // stock name
      .PropGet("Left", 1, VtType(VT_I4))
      .Doc("from the library")
      .PropGet("Top", 2, VtType(VT_I4))
      .Variable("Style", 3, style.Ref(), VARFLAG_FREADONLY)
      .Method("Move", 4)
      .Param("x", VtType(VT_I4));
  Register(d);
  memory.Remember("Top", "顶端", "");
  TranslationMemory glossary(p.files, p.system);
  for (const char* word : {"Caption", "Left", "Top", "Move", "x", "gsRound"})
    glossary.Remember(word, std::string("词") + word, std::string("释") + word);
  doc.Clear();
  LoadedControl loaded =
      LoadControl(ControlPorts{p.controls, p.files}, kTestClsid, &memory, &glossary);
  ASSERT_TRUE(loaded.outcome.ok());
  doc = std::move(loaded.document);
  auto row = [&](MemberKind kind, const char* key) { return Rows(kind).Row(Row(kind, key)); };
  EXPECT_EQ(row(MemberKind::Property, "_DGauge.Caption").name, "标题");
  EXPECT_EQ(row(MemberKind::Property, "_DGauge.Caption").description, "释Caption");
  EXPECT_EQ(row(MemberKind::Property, "_DGauge.Left").name, "词Left");
  EXPECT_EQ(row(MemberKind::Property, "_DGauge.Left").description, "from the library");
  EXPECT_EQ(row(MemberKind::Property, "_DGauge.Top").name, "顶端");
  EXPECT_EQ(row(MemberKind::Property, "_DGauge.Top").description, "释Top");
  EXPECT_EQ(row(MemberKind::Method, "_DGauge.Move.x").name, "词x");
  EXPECT_EQ(row(MemberKind::Constant, "GaugeStyle.gsRound").name, "词gsRound");
}

TEST_F(TranslationTableTest, ConstantsTakeTheirDocumentationAndSkipUnreadableOnes) {
  TypeNode& style =
      tb.Enum("GaugeStyle").Constant("gsRound").Doc("圆形").Constant("gsFlat").Constant("gsTall");
  TypeNode& d = tb.Dispatch("_DGauge");
  d.Variable("Style", 1, style.Ref(), VARFLAG_FREADONLY);  // one use of the enumeration
  Register(d);
  memory.Remember("gsFlat", "平面", "平的");
  tb.FailOn(TypeCall::kGetVarDesc, 4);  // the third constant's description
  ASSERT_TRUE(Load());
  const TranslationKind& rows = Rows(MemberKind::Constant);
  EXPECT_EQ(KeysOf(rows), (Keys_{"GaugeStyle.gsRound", "GaugeStyle.gsFlat"}));
  EXPECT_EQ(NamesOf(rows), (Keys_{"", "平面"}));
  EXPECT_EQ(DescriptionsOf(rows), (Keys_{"圆形", "平的"}));
  EXPECT_EQ(StatesOf(rows), (std::vector<std::int32_t>{kOn, kOn}));
}

// Reference 0 is what the library's first type gets; real controls often
// declare their enumerations first.
TEST_F(TranslationTableTest, AnEnumerationThatIsTheFirstTypeGivesItsConstants) {
  TypeNode& style = tb.Enum("GaugeStyle").Constant("gsRound").Constant("gsFlat");
  ASSERT_EQ(style.Href(), 0u);
  TypeNode& d = tb.Dispatch("_DGauge");
  d.Variable("Style", 1, style.Ref()).Variable("Fill", 2, style.Ref());
  Register(d);
  ASSERT_TRUE(Load());
  EXPECT_EQ(Keys(MemberKind::Constant), (Keys_{"GaugeStyle.gsRound", "GaugeStyle.gsFlat"}));
  // Both rows stand for puts, whose parameter has the enumeration.
  for (const TableRow& row : Rows(MemberKind::Property)) {
    SCOPED_TRACE(row.key);
    EXPECT_EQ(row.enumeration, 0);
    EXPECT_EQ(row.enumerations, std::vector<int>{0});
  }
  EXPECT_EQ(doc.table.Enumeration(0).constants, (std::vector<int>{0, 1}));
}

TEST_F(TranslationTableTest, AConstantMissedOnOneUseComesFromTheNext) {
  TypeNode& style = tb.Enum("GaugeStyle").Constant("gsRound").Constant("gsFlat").Constant("gsTall");
  TypeNode& d = tb.Dispatch("_DGauge");
  d.Variable("Style", 1, style.Ref()).Variable("Fill", 2, style.Ref());
  Register(d);
  // Variables are GetVarDesc 1 and 2; the put of Fill walks the constants
  // first (3 to 5), and its gsFlat fails.
  tb.FailOn(TypeCall::kGetVarDesc, 4);
  ASSERT_TRUE(Load());
  EXPECT_EQ(Keys(MemberKind::Constant),
            (Keys_{"GaugeStyle.gsRound", "GaugeStyle.gsTall", "GaugeStyle.gsFlat"}));
  // Read whole once, the enumeration is not walked for every other use.
  EXPECT_EQ(tb.Calls(TypeCall::kGetVarDesc), 2 + 3 + 3);
}

TEST(TranslationKeys, AddUniqueComparesExactlyAndKeepsUpWithDirectAppends) {
  TranslationKind kind;
  EXPECT_NE(kind.AddUnique("_D.Value"), nullptr);
  EXPECT_EQ(kind.AddUnique("_D.Value"), nullptr);
  EXPECT_NE(kind.AddUnique("_D.value"), nullptr);            // case counts
  kind.Append(TableRow{"_D.Direct", "", "", nullptr, kOn});  // a hand-edited repeat may be appended
  EXPECT_EQ(kind.AddUnique("_D.Direct"), nullptr);
  kind.Append(TableRow{"_D.Direct", "", "", nullptr, kOn});
  EXPECT_EQ(kind.FindRow("_D.Direct"), 2);  // the first of equal keys
  kind.Clear();
  EXPECT_NE(kind.AddUnique("_D.Value"), nullptr);
  EXPECT_EQ(KeysOf(kind), (Keys_{"_D.Value"}));
}

}  // namespace
}  // namespace ocx::testing
