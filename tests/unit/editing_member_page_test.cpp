// The member page through the headless window: the list of member rows, the
// name and description edits, the check boxes and the select buttons.
#include "editing_fixture.h"

namespace ocx {
namespace {

using K = MemberKind;

// The list shows only member rows, so a list index is not a table row. The rows here are 0 Add, 1
// and 2 its parameters, 3 AddItem, 4 its parameter and 5 Clear, which leaves three items.
TEST_F(EditingTest, ListShowsMemberRowsOnlyWithCountsStarsAndNames) {
  // Only Add gets a member record. AddItem has none and still shows one parameter, so the count in
  // the text comes from the parameter rows, while the record matters for the information button.
  MemberInfo& add = NewMember(K::Method, "Add", 2);
  AddRow(K::Method, "I.Add", kOn, "", "", &add);
  AddRow(K::Method, "I.Add.a");
  AddRow(K::Method, "I.Add.b");
  // "I.Add" must not count "I.AddItem" as one of its parameters.
  AddRow(K::Method, "I.AddItem", kUnsupported, "加项目");
  AddRow(K::Method, "I.AddItem.x");
  AddRow(K::Method, "I.Clear", kOff, "清除");
  ShowPage(K::Method);

  // An item is the star if unsupported, the short name, the count and the Chinese name. A part
  // with nothing to show is left out: Clear has no parameters, so it has no count.
  EXPECT_EQ(ListTexts(),
            (std::vector<std::string>{"Add  参数数目: 2", "★AddItem  参数数目: 1  中文名: 加项目",
                                      "Clear  中文名: 清除"}));
  // The item data carries the table row behind each item. Edits and toggles need it, since item 1
  // is row 3 and item 2 is row 5.
  EXPECT_EQ(window->ListItemData(IDC_MEMBER_LIST, 0), 0);
  EXPECT_EQ(window->ListItemData(IDC_MEMBER_LIST, 1), 3);
  EXPECT_EQ(window->ListItemData(IDC_MEMBER_LIST, 2), 5);
  EXPECT_TRUE(Checked(0));
  EXPECT_FALSE(Checked(1));  // Unsupported
  EXPECT_FALSE(Checked(2));  // Off
  EXPECT_EQ(window->ListSelection(IDC_MEMBER_LIST), 0);
  EXPECT_EQ(window->FocusedControl(), IDC_MEMBER_LIST);
  EXPECT_EQ(window->Text(IDC_ITEM_INFO), "参数中文信息...(&T)");
  EXPECT_TRUE(window->IsControlEnabled(IDC_ITEM_INFO));  // Add has parameters
}

TEST_F(EditingTest, FillMemberPageShowsComponentAndFirstPropertyWithoutSettingTheFlag) {
  host.doc.component.name = "仪表";
  host.doc.component.description = "一个仪表";
  AddRow(K::Property, "I.Value", kOn, "", "the value");
  AddRow(K::Property, "I.Style");
  // Cleared just before Fill, so the check below sees only what Fill does. Fill puts text into the
  // same edits the user types in, and that must not count as an edit.
  host.modified = false;
  host.page.Fill(*window);
  EXPECT_FALSE(host.modified);
  EXPECT_EQ(window->Text(IDC_COMPONENT_NAME), "仪表");
  EXPECT_EQ(window->Text(IDC_COMPONENT_DESCRIPTION), "一个仪表");
  EXPECT_EQ(window->ComboSelection(IDC_MEMBER_KIND), 0);
  EXPECT_EQ(window->ListSelection(IDC_MEMBER_LIST), 0);
  EXPECT_EQ(window->Text(IDC_MEMBER_NAME), "Value");  // no Chinese name yet: the short name
  EXPECT_EQ(window->Text(IDC_MEMBER_DESCRIPTION), "the value");
  EXPECT_EQ(Rows(K::Property).Row(0).name, "");
  EXPECT_EQ(window->Text(IDC_ITEM_INFO), "常量中文信息...(&T)");
  EXPECT_FALSE(window->IsControlEnabled(IDC_ITEM_INFO));  // no member record
}

TEST_F(EditingTest, ComponentEditsAreStoredTrimmedAndSetTheFlag) {
  ShowPage();
  window->Type(IDC_COMPONENT_NAME, "  仪表 ");
  EXPECT_EQ(host.doc.component.name, "仪表");
  EXPECT_TRUE(host.modified);
  // Cleared between the two edits, so that the second check proves the description sets the flag
  // by itself.
  host.modified = false;
  window->Type(IDC_COMPONENT_DESCRIPTION, "说明\r\n");
  EXPECT_EQ(host.doc.component.description, "说明");
  EXPECT_TRUE(host.modified);
}

TEST_F(EditingTest, KindWithoutMembersGivesAnEmptyPageThatIgnoresTyping) {
  // This method is what stray typing could hit. After the switch to events no member is selected,
  // and the checks at the end show that "x" and "y" did not land in row 0 of the kind shown
  // before.
  AddRow(K::Method, "I.Run", kOn, "运行", "runs");
  ShowPage(K::Method);
  window->SelectCombo(IDC_MEMBER_KIND, 1);  // events: none
  EXPECT_TRUE(ListTexts().empty());
  EXPECT_EQ(window->Text(IDC_MEMBER_NAME), "");
  EXPECT_EQ(window->Text(IDC_MEMBER_DESCRIPTION), "");
  EXPECT_FALSE(window->IsControlEnabled(IDC_ITEM_INFO));
  EXPECT_EQ(window->Text(IDC_ITEM_INFO), "参数中文信息...(&T)");
  window->Type(IDC_MEMBER_NAME, "x");
  window->Type(IDC_MEMBER_DESCRIPTION, "y");
  EXPECT_FALSE(host.modified);
  EXPECT_EQ(Rows(K::Method).Row(0).name, "运行");
  EXPECT_EQ(Rows(K::Method).Row(0).description, "runs");
}

// Selecting fills the name and description edits from the row. Neither that nor the short name
// shown for the unnamed Change may be written back, to the new row or to the one just left.
TEST_F(EditingTest, SelectingAMemberShowsItWithoutTouchingTheTable) {
  AddRow(K::Event, "E.Click", kOn, "单击", "clicked");
  AddRow(K::Event, "E.Change", kOn, "", "");
  ShowPage(K::Event);
  EXPECT_EQ(window->Text(IDC_MEMBER_NAME), "单击");
  window->SelectListItem(IDC_MEMBER_LIST, 1);
  EXPECT_EQ(window->Text(IDC_MEMBER_NAME), "Change");
  EXPECT_EQ(window->Text(IDC_MEMBER_DESCRIPTION), "");
  EXPECT_EQ(Rows(K::Event).Row(1).name, "");
  EXPECT_EQ(Rows(K::Event).Row(0).name, "单击");
  EXPECT_EQ(Rows(K::Event).Row(0).description, "clicked");
  EXPECT_FALSE(host.modified);
}

// Close has a parameter row, so Reset is list item 2 but table row 3. A rename that rebuilt the
// item without its data, check or selection would fail here.
TEST_F(EditingTest, RenameKeepsPlaceCheckAndSelectionAndTrimsOnlyTheTable) {
  AddRow(K::Method, "I.Open");
  AddRow(K::Method, "I.Close", kOn);
  AddRow(K::Method, "I.Close.force");
  AddRow(K::Method, "I.Reset", kOff);
  ShowPage(K::Method);
  window->SelectListItem(IDC_MEMBER_LIST, 1);

  window->Type(IDC_MEMBER_NAME, "  关闭 ");
  EXPECT_EQ(Rows(K::Method).Row(1).name, "关闭");
  // The edit keeps the spaces the user typed while the row gets the trimmed name. Writing the
  // trimmed text back would take away a space in the middle of typing.
  EXPECT_EQ(window->Text(IDC_MEMBER_NAME), "  关闭 ");
  EXPECT_EQ(ListTexts(),
            (std::vector<std::string>{"Open", "Close  参数数目: 1  中文名: 关闭", "Reset"}));
  EXPECT_EQ(window->ListSelection(IDC_MEMBER_LIST), 1);
  EXPECT_EQ(window->ListItemData(IDC_MEMBER_LIST, 1), 1);
  EXPECT_TRUE(Checked(1));
  EXPECT_TRUE(host.modified);

  // Renaming an unchecked item keeps its box unchecked.
  window->SelectListItem(IDC_MEMBER_LIST, 2);
  window->Type(IDC_MEMBER_NAME, "复位");
  EXPECT_FALSE(Checked(2));
  EXPECT_EQ(window->ListItemData(IDC_MEMBER_LIST, 2), 3);

  // Clearing the name drops the name part of the item.
  window->SelectListItem(IDC_MEMBER_LIST, 1);
  window->Type(IDC_MEMBER_NAME, "");
  EXPECT_EQ(Rows(K::Method).Row(1).name, "");
  EXPECT_EQ(ListTexts()[1], "Close  参数数目: 1");

  window->Type(IDC_MEMBER_DESCRIPTION, " 关闭文件\r\n");
  // The description is trimmed like the name, line break included, but is no part of the item
  // text, so the item stays as it was.
  EXPECT_EQ(Rows(K::Method).Row(1).description, "关闭文件");
  EXPECT_EQ(ListTexts()[1], "Close  参数数目: 1");
}

TEST_F(EditingTest, ToggleSwitchesASupportedMemberOnly) {
  AddRow(K::Method, "I.Run", kOn);
  AddRow(K::Method, "I.Run.speed", kOn);
  ShowPage(K::Method);
  window->ClickCheckBox(IDC_MEMBER_LIST, 0);
  EXPECT_EQ(Rows(K::Method).Row(0).state, kOff);
  EXPECT_EQ(Rows(K::Method).Row(1).state, kOn);  // a single toggle leaves the parameters
  EXPECT_TRUE(host.modified);
  host.modified = false;
  window->PressOtherKey(IDC_MEMBER_LIST);  // nothing toggled: nothing changes
  EXPECT_FALSE(host.modified);
  // A double click toggles like the box does: the row was switched off above, so this turns it on
  // again.
  window->DoubleClickItem(IDC_MEMBER_LIST, 0);
  EXPECT_EQ(Rows(K::Method).Row(0).state, kOn);
  EXPECT_TRUE(host.modified);
}

TEST_F(EditingTest, UnsupportedMemberCannotBeSwitchedOn) {
  // The action is a plain function pointer, so the lambdas cannot capture anything and get their
  // window as the argument.
  struct Case {
    const char* name;
    void (*act)(HeadlessWindow&);
  };
  const Case cases[] = {
      {"click on the box", [](HeadlessWindow& w) { w.ClickCheckBox(IDC_MEMBER_LIST, 1); }},
      {"double click", [](HeadlessWindow& w) { w.DoubleClickItem(IDC_MEMBER_LIST, 1); }},
      {"space bar",
       [](HeadlessWindow& w) {
         // The space bar works on the selected item, and Fill selects item 0. Without this step
         // the key would toggle Value instead of Picture.
         w.SelectListItem(IDC_MEMBER_LIST, 1);
         w.PressSpace(IDC_MEMBER_LIST);
       }},
      {"select all", [](HeadlessWindow& w) { w.Click(IDC_SELECT_ALL); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case opens its own platform and page, so no check or flag carries over from the case
    // before. The rows go in before Fill, which builds the list from them.
    HeadlessPlatform platform;
    PageHost pageHost(platform.ui);
    auto w = platform.ui.Open(pageHost);
    TranslationKind& rows = pageHost.doc.table[K::Property];
    rows.Append(TableRow{"I.Value", "", "", nullptr, kOn, false, RowRole::Member, -1, 2});
    rows.Append(TableRow{"I.Picture", "", "", nullptr, kUnsupported, false, RowRole::Member, -1, 2});
    pageHost.page.Fill(*w);
    ASSERT_EQ(w->ListText(IDC_MEMBER_LIST, 1), "★Picture");
    ASSERT_FALSE(w->ListChecked(IDC_MEMBER_LIST, 1));

    c.act(*w);
    EXPECT_FALSE(w->ListChecked(IDC_MEMBER_LIST, 1));
    EXPECT_EQ(rows.Row(1).state, kUnsupported);
    // This holds for "select all" too, because Value is already on and Picture is passed over, so
    // no row changes.
    EXPECT_FALSE(pageHost.modified);
    EXPECT_TRUE(w->ListChecked(IDC_MEMBER_LIST, 0));
  }
}

// The select buttons reach the parameter rows, a single check box only the member's own row. That
// is why Run can be on while speed and mode stay off.
TEST_F(EditingTest, SelectNoneThenOneCheckLeavesThatMembersParametersOff) {
  AddRow(K::Method, "I.Run", kOn);
  AddRow(K::Method, "I.Run.speed", kOn);
  AddRow(K::Method, "I.Run.mode", kOn);
  AddRow(K::Method, "I.Stop", kOn);
  AddRow(K::Method, "I.Draw", kUnsupported);
  ShowPage(K::Method);

  window->Click(IDC_SELECT_NONE);
  // Unsupported is a value of the same state field as on and off. If "select none" overwrote it
  // with off, the next "select all" would switch Draw on.
  EXPECT_EQ(StatesOf(Rows(K::Method)),
            (std::vector<std::int32_t>{kOff, kOff, kOff, kOff, kUnsupported}));
  EXPECT_FALSE(Checked(0));
  EXPECT_FALSE(Checked(1));
  EXPECT_TRUE(host.modified);

  host.modified = false;
  window->ClickCheckBox(IDC_MEMBER_LIST, 0);
  EXPECT_EQ(StatesOf(Rows(K::Method)),
            (std::vector<std::int32_t>{kOn, kOff, kOff, kOff, kUnsupported}));
  EXPECT_TRUE(host.modified);

  // Select all also brings back the parameters that the single check left off: rows 1 and 2 go
  // from off to on together with Stop in row 3.
  window->Click(IDC_SELECT_ALL);
  EXPECT_EQ(StatesOf(Rows(K::Method)),
            (std::vector<std::int32_t>{kOn, kOn, kOn, kOn, kUnsupported}));
  EXPECT_TRUE(Checked(1));
  EXPECT_FALSE(Checked(2));

  // Nothing left to change: the flag stays clear.
  host.modified = false;
  window->Click(IDC_SELECT_ALL);
  EXPECT_FALSE(host.modified);
}

// The button goes by the parameter count in the record: 1 enables it, 0 or no record disables it.
// The count in the text goes by the rows, so Changed has the button but no count.
TEST_F(EditingTest, InformationButtonOfEventsAndMethodsFollowsTheMemberRecord) {
  MemberInfo& withParams = NewMember(K::Event, "Changed", 1);  // but no parameter rows
  MemberInfo& without = NewMember(K::Event, "Done", 0);
  AddRow(K::Event, "E.Changed", kOn, "", "", &withParams);
  AddRow(K::Event, "E.Done", kOn, "", "", &without);
  AddRow(K::Event, "E.Lost");  // no record at all
  ShowPage(K::Event);
  const bool expected[] = {true, false, false};
  for (int i = 0; i < 3; ++i) {
    window->SelectListItem(IDC_MEMBER_LIST, i);
    EXPECT_EQ(window->IsControlEnabled(IDC_ITEM_INFO), expected[i]) << "item " << i;
  }
  EXPECT_EQ(ListTexts()[0], "Changed");
}

// A property's own enumeration is used first, then that of its first parameter; -1 means none.
// SecondParam has its enumeration on the second parameter only and gets neither count nor button.
// NoConstants has an enumeration with 0 constants: the count is dropped but the button stays
// enabled.
TEST_F(EditingTest, PropertyEnumerationGivesConstantCountAndInformationButton) {
  const int style = AddEnumeration("Style", 3);
  const int empty = AddEnumeration("Empty", 0);
  struct Case {
    const char* key;
    int own;
    std::vector<int> params;
    const char* text;
    bool enabled;
  };
  const Case cases[] = {
      {"I.Own", style, {}, "Own  使用常量数: 3", true},
      {"I.ByParam", -1, {style}, "ByParam  使用常量数: 3", true},
      {"I.SecondParam", -1, {-1, style}, "SecondParam", false},
      {"I.NoConstants", empty, {}, "NoConstants", true},
      {"I.Plain", -1, {}, "Plain", false},
      {"I.Named", style, {}, "Named  使用常量数: 3  中文名: 样式", true},
  };
  // The rows are added in the order of the cases, so list item i below belongs to case i.
  for (const Case& c : cases)
    AddProperty(c.key, c.own, c.params, std::string(c.key) == "I.Named" ? "样式" : "");
  ShowPage();
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    SCOPED_TRACE(cases[i].key);
    window->SelectListItem(IDC_MEMBER_LIST, i);
    EXPECT_EQ(window->ListText(IDC_MEMBER_LIST, i), cases[i].text);
    EXPECT_EQ(window->IsControlEnabled(IDC_ITEM_INFO), cases[i].enabled);
  }
}

// A description of some pages, as a user types it in the wizard, can be
// edited there again: texts up to the limit are shown whole and writable.
TEST_F(EditingTest, TextsUpToTheLimitAreShownWholeAndEditable) {
  std::string pages;  // 4,000 Chinese characters and an ASCII tail up to the limit
  for (int i = 0; i < 4000; ++i) pages += "说";
  // The limit counts bytes and each of these characters takes two, so pages is 8,000 bytes long.
  // The limit must not be smaller than that, or the unsigned subtraction would wrap round.
  for (const std::string& text :
       {pages, pages + std::string(kShownTextLimit - pages.size(), 'x')}) {
    SCOPED_TRACE(text.size());
    host.doc.component.description = text;
    host.modified = false;
    ShowPage();
    EXPECT_FALSE(window->IsReadOnly(IDC_COMPONENT_DESCRIPTION));
    EXPECT_EQ(window->Text(IDC_COMPONENT_DESCRIPTION), text);
    // In the second pass the text is already at the limit and this goes past it. It is still
    // stored whole: the limit governs what is shown, not what may be typed.
    window->Type(IDC_COMPONENT_DESCRIPTION, text + "再");
    EXPECT_EQ(host.doc.component.description, text + "再");
    EXPECT_TRUE(host.modified);
  }
}

// A long text in an edit is laid out whole on every change and stops the
// window answering: the page shows a part of it, read-only, and nothing the
// user did not edit changes.
TEST_F(EditingTest, LongTextsAreShownInPartReadOnlyAndKeptWhole) {
  // Double-byte characters on an odd start, so a byte cut would split one.
  const std::string longText = "a" + [] {
    std::string s;
    for (int i = 0; i < 300000; ++i) s += "说";
    return s;
  }();
  // The text is 600,001 bytes long: one for "a" and two for each of the 300,000 characters.
  host.doc.component.name = longText;
  host.doc.component.description = longText;
  // One long and one short member, so that the edits can be seen to change between read-only and
  // writable as the selection moves.
  AddRow(K::Property, "I.Value", kOn, longText, longText);
  AddRow(K::Property, "I.Short", kOn, "短", "短说明");
  ShowPage();

  for (int id :
       {IDC_COMPONENT_NAME, IDC_COMPONENT_DESCRIPTION, IDC_MEMBER_NAME, IDC_MEMBER_DESCRIPTION}) {
    SCOPED_TRACE(id);
    const std::string shown = window->Text(id);
    EXPECT_TRUE(window->IsReadOnly(id));
    EXPECT_LT(shown.size(), kShownTextLimit + 200);
    // The part is the text's start, cut between characters, then the note.
    const std::string part = ShownPart(longText, kShownTextLimit);
    // After the single byte "a" every character boundary lies at an odd length, so an even length
    // here would mean a character cut in half.
    EXPECT_EQ(part.size() % 2, 1u);
    EXPECT_EQ(shown.compare(0, part.size(), part), 0);
    EXPECT_NE(shown.find("此处只显示前 " + std::to_string(part.size()) + " 字节"),
              std::string::npos);
    window->Type(id, "changed");
    EXPECT_EQ(window->Text(id), shown);
  }
  // The list item is bounded too; the row keeps its texts.
  EXPECT_LT(window->ListText(IDC_MEMBER_LIST, 0).size(), kShownItemLimit + 10);
  // Showing the part and trying to type over it have left the document alone. Storing what the
  // edit holds would replace the full text by its start and the note.
  EXPECT_FALSE(host.modified);
  EXPECT_EQ(host.doc.component.name, longText);
  EXPECT_EQ(host.doc.component.description, longText);
  EXPECT_EQ(Rows(K::Property).Row(0).name, longText);
  EXPECT_EQ(Rows(K::Property).Row(0).description, longText);

  // A short member makes the member edits whole and writable again.
  window->SelectListItem(IDC_MEMBER_LIST, 1);
  EXPECT_FALSE(window->IsReadOnly(IDC_MEMBER_NAME));
  EXPECT_FALSE(window->IsReadOnly(IDC_MEMBER_DESCRIPTION));
  EXPECT_EQ(window->Text(IDC_MEMBER_DESCRIPTION), "短说明");
  window->Type(IDC_MEMBER_DESCRIPTION, "新说明");
  EXPECT_EQ(Rows(K::Property).Row(1).description, "新说明");
  EXPECT_TRUE(host.modified);
  // Back on the long one: read-only again, and a text change raised by the
  // system (not the user) still changes nothing.
  host.modified = false;
  window->SelectListItem(IDC_MEMBER_LIST, 0);
  EXPECT_TRUE(window->IsReadOnly(IDC_MEMBER_DESCRIPTION));
  // Read-only stops the user's keys but not a text set by a call, so the page itself has to ignore
  // this change. Otherwise "x" would replace the long name.
  window->SetText(IDC_MEMBER_NAME, "x");
  EXPECT_EQ(Rows(K::Property).Row(0).name, longText);
  EXPECT_FALSE(host.modified);
}

TEST(ShownPartTest, CutsOnlyBetweenCharacters) {
  EXPECT_EQ(ShownPart("abc", 8), "abc");
  // Two bytes would take "a" and the first half of the next character, so the cut goes back to one
  // byte. With a limit of 3 the character fits.
  EXPECT_EQ(ShownPart("a说b", 2), "a");
  EXPECT_EQ(ShownPart("a说b", 3), "a说");
  EXPECT_EQ(ShownPart("说说", 3), "说");
  EXPECT_EQ(ShownPart("", 3), "");
}

}  // namespace
}  // namespace ocx
