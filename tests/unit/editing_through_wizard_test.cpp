// The member page and the information dialog after a real load: a control
// built with the type-information builder, chosen in step 1 and carried
// through the wizard's Next button.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/wizard_dialog.h"
#include "fakes/headless_platform.h"
#include "fakes/type_builder.h"
#include "resources/resource_ids.h"
#include "unit/table_views.h"

namespace ocx {
namespace {

// Used both to register the type information and to build the registry key, so the control chosen
// in the catalogue leads to the types built here.
const char kClsid[] = "{6D1A00ED-0000-4000-8000-0000000000ED}";

TEST(EditingThroughWizard, LoadedControlIsEditedOnTheMemberPage) {
  TypeBuilder tb("GaugeLib", "Gauge library", "");
  TypeNode& style = tb.Enum("GaugeStyle").Constant("gsFlat").Constant("gsRound");
  TypeNode& gauge = tb.Dispatch("_DGauge");
  // Typing the variable with the enumeration is what gives its list line the constant count, 2 for
  // gsFlat and gsRound.
  gauge.Variable("Style", 3, style.Ref());
  // The 64-bit integer type makes this the unsupported member, listed as "★Total" further down.
  gauge.Variable("Total", 6, VtType(VT_I8));
  gauge.Method("Move", 36).Param("x", VtType(VT_I4)).Param("y", VtType(VT_I4));
  TypeNode& events = tb.Dispatch("_DGaugeEvents");
  events.Method("Changed", 1).Param("NewValue", VtType(VT_I4));
  TypeNode& cls = tb.CoClass("Gauge")
                      .Implements(events, kImplTypeDefault | kImplTypeSource)
                      .Implements(gauge, kImplTypeDefault);
  HeadlessPlatform p;
  tb.RegisterControl(p.controls, kClsid, "Gauge", cls);
  WizardDialog dlg(p.platform);
  auto w = p.ui.Open(dlg);
  // The dialog is already open, so these entries must be in the registry before RefreshCatalogue
  // for the tree to have a control to select.
  const std::string key = std::string("CLSID\\") + kClsid;
  p.registry.SetDefault(RegistryRoot::ClassesRoot, key, "Gauge");
  p.registry.CreateKey(RegistryRoot::ClassesRoot, key + "\\Control");
  p.registry.SetDefault(RegistryRoot::ClassesRoot, key + "\\InprocServer32", "C:\\ocx\\gauge.ocx");
  dlg.RefreshCatalogue();
  w->SelectTreeItem(IDC_CATALOGUE, w->TreeFirstRoot(IDC_CATALOGUE));

  w->Click(IDC_NEXT);
  ASSERT_EQ(dlg.Step(), WizardStep::DescribeComponent)
      << ::testing::PrintToString(p.ui.MessageTexts());
  EXPECT_EQ(w->Text(IDC_COMPONENT_NAME), "Gauge");
  w->Click(IDC_NEXT);
  ASSERT_EQ(dlg.Step(), WizardStep::DescribeMembers);

  // Properties come first; the unsupported one is starred and unchecked.
  std::vector<std::string> properties = w->ListTexts(IDC_MEMBER_LIST);
  EXPECT_NE(std::find(properties.begin(), properties.end(), "Style  使用常量数: 2"),
            properties.end());
  // Looked up by text, so the test does not depend on where Total falls among the properties.
  auto total = std::find(properties.begin(), properties.end(), "★Total");
  ASSERT_NE(total, properties.end()) << ::testing::PrintToString(properties);
  int totalIndex = static_cast<int>(total - properties.begin());
  // A click must leave an unsupported member unchecked and must not count as an edit.
  w->ClickCheckBox(IDC_MEMBER_LIST, totalIndex);
  EXPECT_FALSE(w->ListChecked(IDC_MEMBER_LIST, totalIndex));
  EXPECT_FALSE(dlg.Modified());

  // Index 2 is the methods, after properties (0) and events (1).
  w->SelectCombo(IDC_MEMBER_KIND, 2);
  ASSERT_EQ(w->ListTexts(IDC_MEMBER_LIST), std::vector<std::string>{"Move  参数数目: 2"});
  // Queued before the click on IDC_ITEM_INFO, because the dialog runs modally inside that click
  // and this handler has to be waiting to drive it.
  p.ui.QueueModal([](HeadlessWindow& d) {
    EXPECT_EQ(d.ListTexts(IDC_INFO_LIST), (std::vector<std::string>{"x", "y"}));
    d.SelectListItem(IDC_INFO_LIST, 1);
    d.Type(IDC_INFO_NAME, "纵坐标");
    d.Click(IDC_INFO_OK);
  });
  w->Click(IDC_ITEM_INFO);
  const TranslationKind& methods = dlg.CurrentDocument().table[MemberKind::Method];
  // The member list shows one line for Move, but the table keeps each parameter as its own row
  // after the method. Dialog item 1 (y) is therefore row 0 + 1 + 1 = 2.
  ASSERT_EQ(KeysOf(methods),
            (std::vector<std::string>{"_DGauge.Move", "_DGauge.Move.x", "_DGauge.Move.y"}));
  EXPECT_EQ(methods.Row(2).name, "纵坐标");
  EXPECT_TRUE(dlg.Modified());
}

}  // namespace
}  // namespace ocx
