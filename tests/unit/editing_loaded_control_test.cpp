// The member page and the information dialog on the document of a real
// load: a control built with the type-information builder and loaded by
// LoadControl, edited through the page's own host dialog. (How the wizard
// gets from step 1 to the member page is wizard_shell_test's.)
#include <gtest/gtest.h>

#include <algorithm>

#include "typemodel/load_control.h"
#include "unit/editing_fixture.h"

namespace ocx {
namespace {

const char kClsid[] = "{6D1A00ED-0000-4000-8000-0000000000ED}";

TEST(EditingALoadedControl, ItsDocumentIsEditedOnTheMemberPage) {
  TypeBuilder tb("GaugeLib", "Gauge library", "");
  TypeNode& style = tb.Enum("GaugeStyle").Constant("gsFlat").Constant("gsRound");
  TypeNode& gauge = tb.Dispatch("_DGauge");
  gauge.Variable("Style", 3, style.Ref());
  gauge.Variable("Total", 6, VtType(VT_I8));
  gauge.Method("Move", 36).Param("x", VtType(VT_I4)).Param("y", VtType(VT_I4));
  TypeNode& events = tb.Dispatch("_DGaugeEvents");
  events.Method("Changed", 1).Param("NewValue", VtType(VT_I4));
  TypeNode& cls = tb.CoClass("Gauge")
                      .Implements(events, kImplTypeDefault | kImplTypeSource)
                      .Implements(gauge, kImplTypeDefault);
  HeadlessPlatform p;
  tb.RegisterControl(p.controls, kClsid, "Gauge", cls);
  LoadedControl loaded = LoadControl(ControlPorts{p.controls, p.files}, kClsid, nullptr);
  ASSERT_TRUE(loaded.outcome.ok()) << loaded.outcome.message;
  // The document holds nothing of the type information, and the editing
  // below asks it nothing.
  EXPECT_EQ(tb.Outstanding(), 0) << tb.Report();
  tb.ResetCalls();
  PageHost host{p.ui};
  host.doc = std::move(loaded.document);
  auto w = p.ui.Open(host);
  host.page.Fill(*w);
  EXPECT_EQ(w->Text(IDC_COMPONENT_NAME), "Gauge");
  // Style (Total is starred), Changed and Move, none named yet.
  EXPECT_EQ(w->Text(IDC_COMPONENT_PROGRESS), "已命名：属性 0/1，事件 0/1，方法 0/1，共 0/3");

  // Properties come first; the unsupported one is starred and unchecked.
  std::vector<std::string> properties = w->ListTexts(IDC_MEMBER_LIST);
  EXPECT_NE(std::find(properties.begin(), properties.end(), "Style  使用常量数: 2"),
            properties.end());
  auto total = std::find(properties.begin(), properties.end(), "★Total");
  ASSERT_NE(total, properties.end()) << ::testing::PrintToString(properties);
  int totalIndex = static_cast<int>(total - properties.begin());
  w->ClickCheckBox(IDC_MEMBER_LIST, totalIndex);
  EXPECT_FALSE(w->ListChecked(IDC_MEMBER_LIST, totalIndex));
  EXPECT_FALSE(host.modified);

  w->SelectCombo(IDC_MEMBER_KIND, 2);
  ASSERT_EQ(w->ListTexts(IDC_MEMBER_LIST), std::vector<std::string>{"Move  参数数目: 2"});
  p.ui.QueueModal([](HeadlessWindow& d) {
    EXPECT_EQ(d.ListTexts(IDC_INFO_LIST), (std::vector<std::string>{"x", "y"}));
    d.SelectListItem(IDC_INFO_LIST, 1);
    d.Type(IDC_INFO_NAME, "纵坐标");
    d.Click(IDC_INFO_OK);
  });
  w->Click(IDC_ITEM_INFO);
  const TranslationKind& methods = host.doc.table[MemberKind::Method];
  ASSERT_EQ(KeysOf(methods),
            (std::vector<std::string>{"_DGauge.Move", "_DGauge.Move.x", "_DGauge.Move.y"}));
  EXPECT_EQ(methods.Row(2).name, "纵坐标");
  EXPECT_TRUE(host.modified);

  // The wizard's own key: Move itself has no name yet; a name and Ctrl+Enter
  // go on to its unnamed parameter x, and from there round to Style.
  w->Click(IDC_NEXT_UNNAMED);
  EXPECT_EQ(w->FocusedControl(), IDC_MEMBER_NAME);
  w->Type(IDC_MEMBER_NAME, "移动");
  EXPECT_EQ(w->Text(IDC_MEMBER_PROGRESS), "已命名：方法 1/1，共 1/3");
  p.ui.QueueModal([](HeadlessWindow& d) {
    EXPECT_EQ(d.ListSelection(IDC_INFO_LIST), 0);
    d.Type(IDC_INFO_NAME, "横坐标");
    d.PressCtrlEnter();
  });
  w->PressCtrlEnter();
  EXPECT_EQ(methods.Row(1).name, "横坐标");
  EXPECT_EQ(w->ComboSelection(IDC_MEMBER_KIND), 0);
  EXPECT_EQ(w->ListText(IDC_MEMBER_LIST, w->ListSelection(IDC_MEMBER_LIST)),
            "Style  使用常量数: 2");
  // Style's constants, named in their own dialog.
  p.ui.QueueModal([](HeadlessWindow& d) {
    EXPECT_EQ(d.ListTexts(IDC_INFO_LIST), (std::vector<std::string>{"gsFlat", "gsRound"}));
    d.Type(IDC_INFO_NAME, "平");
    d.Click(IDC_INFO_OK);
  });
  w->Click(IDC_ITEM_INFO);
  const TranslationKind& constants = host.doc.table[MemberKind::Constant];
  EXPECT_EQ(constants.Row(constants.FindRow("GaugeStyle.gsFlat")).name, "平");
  for (int call = 0; call < kTypeCallCount; ++call)
    EXPECT_EQ(tb.Calls(static_cast<TypeCall>(call)), 0)
        << TypeCallName(static_cast<TypeCall>(call));
}

}  // namespace
}  // namespace ocx
