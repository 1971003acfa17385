// The parameter and constant dialog, opened from the member page's
// information button and scripted through the headless modal runner.
#include "editing_fixture.h"
#include "editing/item_info_dialog.h"

namespace ocx {
namespace {

using K = MemberKind;

// Adds to the member page fixture a ready set of methods and a way to run the information dialog.
// Scripts act inside the dialog; the tests then check the rows and the host's modified flag once
// it has closed.
class ItemInfoTest : public EditingTest {
 protected:
  // A method with three parameter rows, followed by another method.
  void ShowMethodWithParameters() {
    // The record carries the parameter count and the rows carry the translations. Order matters: a
    // three-part key becomes a parameter of the last two-part row before it. The rows are Go 0,
    // speed 1, mode 2, count 3, Other 4 and x 5, and the tests rely on these indexes.
    MemberInfo& go = NewMember(K::Method, "Go", 3);
    AddRow(K::Method, "I.Go", kOn, "", "", &go);
    AddRow(K::Method, "I.Go.speed", kOn, "速度", "how fast");
    AddRow(K::Method, "I.Go.mode", kOn, "", "");
    AddRow(K::Method, "I.Go.count", kOn, "次数", "");
    // A second method with its own parameter, so that a list running past Go's rows would show x.
    MemberInfo& other = NewMember(K::Method, "Other", 1);
    AddRow(K::Method, "I.Other", kOn, "", "", &other);
    AddRow(K::Method, "I.Other.x", kOn, "", "");
    // Comes last, since it fills the page from the rows above and clears the modified flag.
    ShowPage(K::Method);
  }
  // The information button, with `script` acting in the dialog.
  void OpenInfo(HeadlessUi::ModalScript script) {
    // The script has to be queued before the click, because the click itself runs the dialog to
    // its end.
    p.ui.QueueModal(std::move(script));
    window->Click(IDC_ITEM_INFO);
  }
};

TEST_F(ItemInfoTest, ParameterModeListsTheRowsAfterTheMemberAndWritesThemBack) {
  ShowMethodWithParameters();
  OpenInfo([](HeadlessWindow& w) {
    EXPECT_EQ(w.Caption(), "请提供参数中文信息");
    EXPECT_EQ(w.Text(IDC_INFO_LIST_LABEL), "参数列表:");
    EXPECT_EQ(w.Text(IDC_INFO_NAME_LABEL), "参数中文名称:");
    EXPECT_TRUE(w.IsControlVisible(IDC_INFO_DESCRIPTION));
    EXPECT_EQ(w.ListTexts(IDC_INFO_LIST),
              (std::vector<std::string>{"speed  中文名: 速度", "mode", "count  中文名: 次数"}));
    EXPECT_EQ(w.ListSelection(IDC_INFO_LIST), 0);
    EXPECT_EQ(w.Text(IDC_INFO_NAME), "速度");
    EXPECT_EQ(w.Text(IDC_INFO_DESCRIPTION), "how fast");
    EXPECT_EQ(w.FocusedControl(), IDC_INFO_LIST);

    w.SelectListItem(IDC_INFO_LIST, 1);
    EXPECT_EQ(w.Text(IDC_INFO_NAME), "mode");  // no name yet: the short name
    // The list and the stored row get the trimmed name, while the edit box keeps the spaces as
    // typed, so the text does not change under the user's hands.
    w.Type(IDC_INFO_NAME, " 模式  ");
    EXPECT_EQ(w.ListTexts(IDC_INFO_LIST)[1], "mode  中文名: 模式");
    EXPECT_EQ(w.ListSelection(IDC_INFO_LIST), 1);
    EXPECT_EQ(w.Text(IDC_INFO_NAME), " 模式  ");
    w.SetFocus(IDC_INFO_DESCRIPTION);
    w.Type(IDC_INFO_DESCRIPTION, " 运行模式 ");
    w.PressEnter();  // a line break in the description, never OK
    EXPECT_FALSE(w.HasEnded());
    w.Click(IDC_INFO_OK);
  });
  EXPECT_EQ(p.ui.modalRuns, 1);
  const TranslationKind& rows = Rows(K::Method);
  // Only row 2 has changed; the member rows 0 and 4 and Other's parameter in row 5 are untouched.
  EXPECT_EQ(NamesOf(rows), (std::vector<std::string>{"", "速度", "模式", "次数", "", ""}));
  EXPECT_EQ(DescriptionsOf(rows),
            (std::vector<std::string>{"", "how fast", "运行模式", "", "", ""}));
  EXPECT_TRUE(host.modified);
  // The member list shows no parameter names and keeps its selection.
  EXPECT_EQ(window->ListText(IDC_MEMBER_LIST, 0), "Go  参数数目: 3");
  EXPECT_EQ(window->ListSelection(IDC_MEMBER_LIST), 0);
}

// Edits stay in the dialog until OK is clicked, so both ways of cancelling drop them.
TEST_F(ItemInfoTest, CancelAndUneditedOkWriteNothing) {
  struct Case {
    const char* name;
    HeadlessUi::ModalScript script;
  };
  const Case cases[] = {
      {"cancel button after edits",
       [](HeadlessWindow& w) {
         w.Type(IDC_INFO_NAME, "改");
         w.Type(IDC_INFO_DESCRIPTION, "改");
         w.Click(kIdCancel);
       }},
      {"escape after edits",
       [](HeadlessWindow& w) {
         w.Type(IDC_INFO_NAME, "改");
         w.PressEscape();
       }},
      {"ok without edits",
       [](HeadlessWindow& w) {
         // Selecting an item fills the edit boxes from its row, and that must not count as an
         // edit.
         w.SelectListItem(IDC_INFO_LIST, 2);
         w.Click(IDC_INFO_OK);
       }},
  };
  ShowMethodWithParameters();
  const std::vector<std::string> names = NamesOf(Rows(K::Method));
  const std::vector<std::string> descriptions = DescriptionsOf(Rows(K::Method));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With false, the flag shows that the dialog reported no change; with true, that an unchanged
    // dialog does not clear an earlier modification.
    for (bool flag : {false, true}) {
      host.modified = flag;
      OpenInfo(c.script);
      EXPECT_EQ(NamesOf(Rows(K::Method)), names);
      EXPECT_EQ(DescriptionsOf(Rows(K::Method)), descriptions);
      EXPECT_EQ(host.modified, flag);
    }
  }
}

// The record's two parameters are enough to enable the button, although no parameter rows exist.
// With nothing selected, typed text has no row to go to, so OK changes nothing.
TEST_F(ItemInfoTest, MemberWithParametersButNoRowsOpensAnEmptyList) {
  MemberInfo& run = NewMember(K::Event, "Run", 2);
  AddRow(K::Event, "E.Run", kOn, "", "", &run);
  AddRow(K::Event, "E.Stop");
  ShowPage(K::Event);
  ASSERT_TRUE(window->IsControlEnabled(IDC_ITEM_INFO));
  OpenInfo([](HeadlessWindow& w) {
    EXPECT_EQ(w.ListCount(IDC_INFO_LIST), 0);
    EXPECT_EQ(w.Text(IDC_INFO_NAME), "");
    EXPECT_EQ(w.Text(IDC_INFO_DESCRIPTION), "");
    w.Type(IDC_INFO_NAME, "x");
    w.Type(IDC_INFO_DESCRIPTION, "y");
    w.Click(IDC_INFO_OK);
  });
  EXPECT_EQ(p.ui.modalRuns, 1);
  EXPECT_EQ(NamesOf(Rows(K::Event)), (std::vector<std::string>{"", ""}));
  EXPECT_FALSE(host.modified);
}

TEST_F(ItemInfoTest, BlankNameIsStoredEmptyAndShowsTheShortName) {
  ShowMethodWithParameters();
  OpenInfo([](HeadlessWindow& w) {
    // Spaces and tabs trim to an empty name, which replaces "速度" and so counts as a modification.
    // The short name that appears after reselecting is for display and is not stored.
    w.Type(IDC_INFO_NAME, "  \t ");
    EXPECT_EQ(w.ListTexts(IDC_INFO_LIST)[0], "speed");
    w.SelectListItem(IDC_INFO_LIST, 1);
    w.SelectListItem(IDC_INFO_LIST, 0);
    EXPECT_EQ(w.Text(IDC_INFO_NAME), "speed");
    w.Click(IDC_INFO_OK);
  });
  EXPECT_EQ(Rows(K::Method).Row(1).name, "");
  EXPECT_TRUE(host.modified);
}

TEST_F(ItemInfoTest, ConstantModeListsEachEnumerationUseAndTheLaterItemWins) {
  AddRow(K::Constant, "Other.a", kOn, "别的", "");
  AddRow(K::Constant, "Style.a", kOn, "", " 甲说明 ");
  AddRow(K::Constant, "Style.c", kOn, "丙", "");  // Style.b has no row
  // The last dot splits the key, so this row belongs to the enumeration Bad.Enum, not to Bad.
  AddRow(K::Constant, "Bad.Enum.z");
  const int style = AddEnumeration("Style", 3, {"Style.a", "Style.c"});
  // Passing no keys empties the enumeration's list of constants, so Bad.Enum.z exists as a row but
  // is not offered in the dialog.
  const int dotted = AddEnumeration("Bad.Enum", 1);
  // The property uses Style, Bad.Enum and Style again, giving 2 + 0 + 2 items. Items 0 and 2
  // therefore stand for the same row, Style.a.
  AddProperty("I.Look", style, {dotted, style});
  ShowPage();
  ASSERT_TRUE(window->IsControlEnabled(IDC_ITEM_INFO));

  OpenInfo([](HeadlessWindow& w) {
    EXPECT_EQ(w.Caption(), "请提供常量中文信息");
    EXPECT_EQ(w.Text(IDC_INFO_LIST_LABEL), "常量列表:");
    EXPECT_EQ(w.Text(IDC_INFO_NAME_LABEL), "常量中文名称:");
    EXPECT_FALSE(w.IsControlVisible(IDC_INFO_DESCRIPTION_LABEL));
    EXPECT_FALSE(w.IsControlVisible(IDC_INFO_DESCRIPTION));
    // The property's own type, then its second parameter; Bad.Enum gives nothing.
    EXPECT_EQ(w.ListTexts(IDC_INFO_LIST),
              (std::vector<std::string>{"a", "c  中文名: 丙", "a", "c  中文名: 丙"}));
    EXPECT_EQ(w.Text(IDC_INFO_DESCRIPTION), "");
    w.Type(IDC_INFO_NAME, "甲一");
    w.SelectListItem(IDC_INFO_LIST, 2);
    w.Type(IDC_INFO_NAME, "甲二");
    w.Type(IDC_INFO_DESCRIPTION, "ignored");
    w.Click(IDC_INFO_OK);
  });
  const TranslationKind& constants = Rows(K::Constant);
  // Style.a was named "甲一" through item 0 and "甲二" through item 2; the single row ends with the
  // later item's name.
  EXPECT_EQ(NamesOf(constants), (std::vector<std::string>{"别的", "甲二", "丙", ""}));
  // Text typed into the hidden description box is not stored, and the existing description even
  // keeps its outer spaces.
  EXPECT_EQ(DescriptionsOf(constants), (std::vector<std::string>{"", " 甲说明 ", "", ""}));
  EXPECT_TRUE(host.modified);
}

TEST_F(ItemInfoTest, PropertyWithoutMemberRecordOpensNoDialog) {
  AddRow(K::Property, "I.Loose");
  ShowPage();
  EXPECT_FALSE(window->IsControlEnabled(IDC_ITEM_INFO));
  // Calls the page directly, past the disabled button, to show that it refuses by itself and
  // reports no change.
  EXPECT_FALSE(host.page.EditItemInfo(*window, p.ui));
  EXPECT_EQ(p.ui.modalRuns, 0);
}

TEST_F(ItemInfoTest, LongParameterTextsAreShownInPartAndKeptWhole) {
  // One character over the limit, the shortest text that is no longer shown in full.
  const std::string longText(kShownTextLimit + 1, 'x');
  MemberInfo& go = NewMember(K::Method, "Go", 2);
  AddRow(K::Method, "I.Go", kOn, "", "", &go);
  AddRow(K::Method, "I.Go.a", kOn, longText, longText);
  AddRow(K::Method, "I.Go.b", kOn, "", "");
  ShowPage(K::Method);
  OpenInfo([&](HeadlessWindow& w) {
    EXPECT_LT(w.ListText(IDC_INFO_LIST, 0).size(), kShownItemLimit + 10);
    // The boxes hold only part of the text. Writing that part back would cut the stored text
    // short, so both are read-only and a change event from them must not reach the row.
    for (int id : {IDC_INFO_NAME, IDC_INFO_DESCRIPTION}) {
      SCOPED_TRACE(id);
      EXPECT_TRUE(w.IsReadOnly(id));
      EXPECT_LT(w.Text(id).size(), kShownTextLimit + 200);
      w.SetText(id, "changed");  // raised by the system, not typed
    }
    // The short parameter's edits are whole and writable again.
    w.SelectListItem(IDC_INFO_LIST, 1);
    EXPECT_FALSE(w.IsReadOnly(IDC_INFO_NAME));
    EXPECT_FALSE(w.IsReadOnly(IDC_INFO_DESCRIPTION));
    w.Type(IDC_INFO_NAME, "乙");
    w.Click(IDC_INFO_OK);
  });
  // Row 1 keeps its full texts even though OK was clicked and row 2 was written in the same pass.
  EXPECT_EQ(Rows(K::Method).Row(1).name, longText);
  EXPECT_EQ(Rows(K::Method).Row(1).description, longText);
  EXPECT_EQ(Rows(K::Method).Row(2).name, "乙");
}

}  // namespace
}  // namespace ocx
