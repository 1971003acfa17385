// The checks of the names about to be saved: the pure checker over a
// document written by hand, and the member page's warning while typing,
// the list dialog and the way from an entry to its item.
#include "editing/name_checks.h"
#include "editing_fixture.h"

namespace ocx {
namespace {

using K = MemberKind;

// Holds just the parts of a NameCheck that say what was found and where. The message text, sameAs
// and inDescription are left out, so the tests compare those on their own lines.
struct Found {
  NameIssue issue;
  K kind;
  int row;
  bool operator==(const Found& other) const {
    return issue == other.issue && kind == other.kind && row == other.row;
  }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Found.
// Without it a failed comparison would print the struct as raw bytes.
void PrintTo(const Found& f, std::ostream* out) {
  *out << "{issue " << static_cast<int>(f.issue) << ", kind " << static_cast<int>(f.kind)
       << ", row " << f.row << "}";
}

// Keeps the order of the checks, so a comparison with a vector of Found also pins the order in
// which CheckNames reports them.
std::vector<Found> FoundIn(const std::vector<NameCheck>& checks) {
  std::vector<Found> found;
  for (const NameCheck& check : checks) found.push_back({check.issue, check.kind, check.row});
  return found;
}

// Adds nothing to the fixture. Its tests call CheckNames on host.doc directly and show no page,
// unlike those of MemberChecksTest.
class NameChecksTest : public EditingTest {};

TEST_F(NameChecksTest, SameNameClashesOnlyWithinItsGroupAndOnlyWhenShipped) {
  AddRow(K::Property, "I.Left", kOn, "位置");
  AddRow(K::Property, "I.Top", kOn, "位置");           // 1: same kind
  AddRow(K::Property, "I.Hidden", kOff, "位置");       // switched off: not shipped
  AddRow(K::Property, "I.Bad", kUnsupported, "位置");  // never shipped
  AddRow(K::Method, "I.Place", kOn, "位置");           // another kind: no clash
  AddRow(K::Method, "I.Place.x", kOn, "坐标");
  AddRow(K::Method, "I.Place.y", kOn, "坐标");  // 2: one member's parameters
  AddRow(K::Method, "I.Move", kOn, "移动");
  AddRow(K::Method, "I.Move.x", kOn, "坐标");  // another member's: no clash
  AddRow(K::Method, "I.Off", kOff, "关");
  AddRow(K::Method, "I.Off.a", kOn, "甲");
  AddRow(K::Method, "I.Off.b", kOn, "甲");  // its member is off
  AddRow(K::Constant, "Style.a", kOn, "圆");
  AddRow(K::Constant, "Style.b", kOn, "圆");  // 1: one enumeration
  AddRow(K::Constant, "Other.a", kOn, "圆");  // another enumeration
  AddRow(K::Property, "I.Unnamed1");
  AddRow(K::Property, "I.Unnamed2");  // empty names never clash

  const std::vector<NameCheck> checks = CheckNames(host.doc);
  // Constants come out first, then properties, then methods, although the properties were added
  // first. Of two rows with one name only the later is reported: Top (1), not Left (0).
  EXPECT_EQ(FoundIn(checks), (std::vector<Found>{{NameIssue::SameName, K::Constant, 1},
                                                 {NameIssue::SameName, K::Property, 1},
                                                 {NameIssue::SameName, K::Method, 2}}));
  // sameAs is the row of the earlier holder of the name, counted within the same kind: 0 for
  // Style.a here, and 1 for Place.x below.
  EXPECT_EQ(checks[0].sameAs, 0);
  // The message keeps the enumeration before a constant and the method before a parameter, but
  // drops the interface: "I.Top" is shown as Top and "I.Place.y" as Place.y.
  EXPECT_EQ(checks[0].text, "常量 Style.b“圆”：与同一枚举的常量 Style.a 同名");
  EXPECT_EQ(checks[1].text, "属性 Top“位置”：与属性 Left 同名");
  EXPECT_EQ(checks[2].sameAs, 1);
  EXPECT_EQ(checks[2].text, "参数 Place.y“坐标”：与同一成员的参数 Place.x 同名");
}

TEST_F(NameChecksTest, NamesAndDescriptionsTheHostOrTheUserWouldTripOn) {
  struct Case {
    const char* name;
    const char* description;
    std::vector<NameIssue> issues;
  };
  // Issues of one name come in a fixed order, not in the order of its characters: "3D 效果!" starts
  // with its digit, yet LeadingDigit is last. For descriptions, one with some Chinese in it or
  // without letters ("2024") does not count as English, and "@@" or "##" matters only at the start
  // of a line.
  const std::vector<Case> cases = {
      {"鼠标 按下", "", {NameIssue::Space}},
      {"鼠标\t按下", "", {NameIssue::Space}},
      {"X-坐标", "", {NameIssue::Punctuation}},
      {"大小(像素)", "", {NameIssue::Punctuation}},
      {"3D效果", "", {NameIssue::LeadingDigit}},
      {"3D 效果!", "", {NameIssue::Space, NameIssue::Punctuation, NameIssue::LeadingDigit}},
      // The underscore is a name's own; a double-byte character whose
      // second byte is "@" or "\" is no punctuation.
      {"内部_值", "", {}},
      {"丂乗", "", {}},
      {"效果3D", "", {}},
      {"标题", "Returns or sets the caption.", {NameIssue::EnglishDescription}},
      {"", "Returns the caption.", {NameIssue::EnglishDescription}},
      {"标题", "返回 the caption", {}},
      {"标题", "2024", {}},
      {"标题", "第一行\r\n@@ 不是标记", {NameIssue::MarkerLine}},
      {"标题", "第一行\r\n##1 也不是", {NameIssue::MarkerLine}},
      {"标题", "中间的 @@ 和 ## 无妨", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " / " + c.description);
    // Each case must start from an empty table. Several cases share the name "标题", and rows left
    // from earlier ones would add SameName to the issues expected here.
    host.doc.table.Clear();
    AddRow(K::Property, "I.Caption", kOn, c.name, c.description);
    std::vector<NameIssue> issues;
    for (const NameCheck& check : CheckNames(host.doc)) issues.push_back(check.issue);
    EXPECT_EQ(issues, c.issues);
  }
}

// On a property a description like this one gives EnglishDescription; on a constant it must give
// nothing.
TEST_F(NameChecksTest, ConstantsAreNotAskedForDescriptionsTheWindowCannotEdit) {
  AddRow(K::Constant, "Style.a", kOn, "圆", "A round gauge.");
  EXPECT_TRUE(CheckNames(host.doc).empty());
}

TEST_F(NameChecksTest, CharactersLostWhileTypingAreListedWithTheirCodePoints) {
  AddRow(K::Property, "I.Caption", kOn, "吉?");
  AddRow(K::Method, "I.Go", kOn, "走", "说明?");
  // The fields are the kind, the row, whether the loss was in the description rather than the
  // name, and the code points lost, in the order they are to be reported.
  const std::vector<LostText> lost = {{K::Property, 0, false, {0x20BB7}},
                                      {K::Method, 0, true, {0x1F600, 0x20BB7}}};
  const std::vector<NameCheck> checks = CheckNames(host.doc, lost);
  // The name "吉?" holds a "?" that would count as punctuation by itself. Where the loss is on
  // record, it is reported once, as LostCharacters, and not a second time as Punctuation.
  EXPECT_EQ(FoundIn(checks), (std::vector<Found>{{NameIssue::LostCharacters, K::Property, 0},
                                                 {NameIssue::LostCharacters, K::Method, 0}}));
  EXPECT_EQ(checks[0].text, "属性 Caption“吉?”：名称中的 U+20BB7 不能存为 GBK，已成“?”");
  EXPECT_FALSE(checks[0].inDescription);
  // With more than one character lost, the message gives the first code point and the count of
  // all: {0x1F600, 0x20BB7} becomes "U+1F600 等 2 个字符".
  EXPECT_EQ(checks[1].text, "方法 Go“走”：说明中的 U+1F600 等 2 个字符 不能存为 GBK，已成“?”");
  EXPECT_TRUE(checks[1].inDescription);
  // Read back from a file, the "?" is all that is left of it.
  const std::vector<NameCheck> read = CheckNames(host.doc);
  // Without the record only the name is still reported. The "?" in the method's description is
  // ordinary punctuation there and gives no check.
  EXPECT_EQ(FoundIn(read), (std::vector<Found>{{NameIssue::Punctuation, K::Property, 0}}));
  EXPECT_EQ(read[0].text, "属性 Caption“吉?”：名称中有“?”，可能是存不进GBK的字符变成的");
}

TEST_F(NameChecksTest, TheComponentComesFirstWithItsDescriptionAndWhatTypingLost) {
  host.doc.component.name = "浏览框";
  host.doc.component.description = "Microsoft Web Browser";
  AddRow(K::Property, "I.Caption", kOn, "标题", "Returns the caption.");
  // The component has no row in the table. Its losses and checks go under K::Constant with
  // kComponentRow, which the expected list below shows as -1, so code that looks up a row by a
  // check's number has to handle this one first.
  const std::vector<NameCheck> checks =
      CheckNames(host.doc, {{K::Constant, kComponentRow, false, {0x20BB7}}});
  EXPECT_EQ(FoundIn(checks), (std::vector<Found>{{NameIssue::LostCharacters, K::Constant, -1},
                                                 {NameIssue::EnglishDescription, K::Constant, -1},
                                                 {NameIssue::EnglishDescription, K::Property, 0}}));
  EXPECT_EQ(checks[0].text, "组件“浏览框”：名称中的 U+20BB7 不能存为 GBK，已成“?”");
  EXPECT_EQ(checks[1].text, "组件“浏览框”：说明仍是英文");
  EXPECT_TRUE(checks[1].inDescription);
}

// --- The member page ---

class MemberChecksTest : public EditingTest {
 protected:
  // Two properties of one name, a method with two parameters and an
  // English description, shown on the property page.
  void ShowClashes() {
    // The rows give three checks, which the tests address by their place in the list: 0 is Top's
    // clash with Left, 1 is the English description of Go, 2 is the clash of Go.y with Go.x.
    AddRow(K::Property, "I.Left", kOn, "位置", "", &NewMember(K::Property, "Left"));
    AddRow(K::Property, "I.Top", kOn, "位置", "", &NewMember(K::Property, "Top"));
    MemberInfo& go = NewMember(K::Method, "Go", 2);
    AddRow(K::Method, "I.Go", kOn, "走", "Moves it.", &go);
    AddRow(K::Method, "I.Go.x", kOn, "坐标");
    AddRow(K::Method, "I.Go.y", kOn, "坐标");
    ShowPage();
  }
  // Returns whether the review changed the document and hands back through save whether saving may
  // go on. It expects that no entry led to the component, so a test that goes there has to call
  // ReviewNames itself. Handlers for the dialogs must be queued before the call, since the dialogs
  // run inside it.
  bool Review(ChecksMoment moment, bool* save) {
    const MemberPage::Review review = host.page.ReviewNames(*window, p.ui, moment);
    *save = review.save;
    EXPECT_EQ(review.componentEdit, 0);
    return review.changed;
  }
};

TEST_F(MemberChecksTest, TypingCharactersGbkLacksIsSaidAtOnceAndCounted) {
  AddRow(K::Property, "I.Caption", kOn, "", "", &NewMember(K::Property, "Caption"));
  AddRow(K::Property, "I.Text", kOn, "文本", "", &NewMember(K::Property, "Text"));
  ShowPage();
  EXPECT_EQ(window->Text(IDC_NAME_CHECKS), "名称检查(&K)");
  EXPECT_EQ(window->Text(IDC_TYPING_WARNING), "");

  // The edit receives the text with the "?" already in it, and the code points come separately,
  // because they can't be recovered from the text.
  window->TypeLosing(IDC_MEMBER_NAME, "?标题", {0x20BB7});
  EXPECT_EQ(window->Text(IDC_TYPING_WARNING), "名称中 U+20BB7 存不进GBK，将成“?”");
  EXPECT_EQ(window->Text(IDC_NAME_CHECKS), "名称检查：1(&K)");
  EXPECT_EQ(Rows(K::Property).Row(0).name, "?标题");

  // Another member has nothing lost; coming back says it again.
  window->SelectListItem(IDC_MEMBER_LIST, 1);
  EXPECT_EQ(window->Text(IDC_TYPING_WARNING), "");
  // The loss is kept for the row and not for the edit control, so it outlives a change of
  // selection.
  window->SelectListItem(IDC_MEMBER_LIST, 0);
  EXPECT_EQ(window->Text(IDC_TYPING_WARNING), "名称中 U+20BB7 存不进GBK，将成“?”");

  // Typing a text that loses nothing removes the record of the earlier loss, and with it the
  // warning and the count on the button.
  window->Type(IDC_MEMBER_NAME, "标题");
  EXPECT_EQ(window->Text(IDC_TYPING_WARNING), "");
  EXPECT_EQ(window->Text(IDC_NAME_CHECKS), "名称检查(&K)");
  EXPECT_TRUE(host.page.Checks().empty());

  // A new document forgets what was lost in the old one's rows.
  window->TypeLosing(IDC_MEMBER_DESCRIPTION, "说明?", {0x1F600});
  EXPECT_EQ(window->Text(IDC_TYPING_WARNING), "说明中 U+1F600 存不进GBK，将成“?”");
  // Filling the page must drop the records: they are tied to row numbers, which would point at
  // other members in a new document.
  host.page.Fill(*window);
  EXPECT_TRUE(host.page.LostTexts().empty());
  EXPECT_EQ(window->Text(IDC_TYPING_WARNING), "");
}

TEST_F(MemberChecksTest, TheComponentsWarningIsOnStepTwoAndItsEntryGoesThere) {
  AddRow(K::Property, "I.Caption", kOn, "标题");
  ShowPage();
  window->TypeLosing(IDC_COMPONENT_NAME, "?组件", {0x20BB7});
  EXPECT_EQ(window->Text(IDC_COMPONENT_TYPING_WARNING), "名称中 U+20BB7 存不进GBK，将成“?”");
  EXPECT_EQ(window->Text(IDC_TYPING_WARNING), "");  // step three's is about the member
  p.ui.QueueModal([](HeadlessWindow& w) { w.Click(IDC_CHECKS_GO); });
  const MemberPage::Review review = host.page.ReviewNames(*window, p.ui, ChecksMoment::BeforeSave);
  // The page doesn't move to the component itself: it returns the control to edit and leaves the
  // move to the caller. Going to an entry also calls off the save.
  EXPECT_EQ(review.componentEdit, IDC_COMPONENT_NAME);
  EXPECT_FALSE(review.save);
  window->Type(IDC_COMPONENT_NAME, "组件");
  EXPECT_EQ(window->Text(IDC_COMPONENT_TYPING_WARNING), "");
  EXPECT_TRUE(host.page.Checks().empty());
}

TEST_F(MemberChecksTest, BeforeSaveAnEmptyListShowsNothingAndTheUserMaySaveAnyway) {
  AddRow(K::Property, "I.Caption", kOn, "标题");
  ShowPage();
  bool save = false;
  // With nothing to report before a save, no dialog opens and the answer is to save.
  EXPECT_FALSE(Review(ChecksMoment::BeforeSave, &save));
  EXPECT_TRUE(save);
  EXPECT_EQ(p.ui.modalRuns, 0);

  AddRow(K::Property, "I.Title", kOn, "标题");
  p.ui.QueueModal([](HeadlessWindow& w) {
    EXPECT_EQ(w.Caption(), "名称检查");
    EXPECT_EQ(w.ListTexts(IDC_CHECKS_LIST),
              std::vector<std::string>{"属性 Title“标题”：与属性 Caption 同名"});
    EXPECT_TRUE(w.IsControlVisible(IDC_CHECKS_SAVE));
    EXPECT_EQ(w.Text(IDC_CLOSE), "返回修改(&B)");
    w.Click(IDC_CHECKS_SAVE);
  });
  // False here means that no name was changed; permission to save is a separate answer.
  EXPECT_FALSE(Review(ChecksMoment::BeforeSave, &save));
  EXPECT_TRUE(save);
  p.ui.QueueModal([](HeadlessWindow& w) { w.Click(IDC_CLOSE); });
  Review(ChecksMoment::BeforeSave, &save);
  EXPECT_FALSE(save);
  // Only the two reviews that had something to list opened a dialog; the first one did not.
  EXPECT_EQ(p.ui.modalRuns, 2);

  // On demand there is nothing to save, and an empty list says so.
  host.doc.table[K::Property].Row(1).name = "名称";
  p.ui.QueueModal([](HeadlessWindow& w) {
    EXPECT_FALSE(w.IsControlVisible(IDC_CHECKS_SAVE));
    EXPECT_EQ(w.Text(IDC_CLOSE), "关闭(&C)");
    EXPECT_EQ(w.Text(IDC_CHECKS_LABEL), "没有发现问题。");
    EXPECT_FALSE(w.IsControlEnabled(IDC_CHECKS_GO));
    w.PressEnter();  // goes nowhere
    EXPECT_FALSE(w.HasEnded());
  });
  Review(ChecksMoment::OnDemand, &save);
  EXPECT_FALSE(save);
}

TEST_F(MemberChecksTest, AnEntryTakesTheUserToItsMemberOrItsParameter) {
  ShowClashes();
  // The property that clashes: its kind was shown; it is selected with the
  // caret in its name.
  p.ui.QueueModal([](HeadlessWindow& w) {
    EXPECT_EQ(w.ListCount(IDC_CHECKS_LIST), 3);
    // The first entry is selected when the dialog opens, so the button works without a selection
    // by the user.
    EXPECT_EQ(w.ListSelection(IDC_CHECKS_LIST), 0);
    w.Click(IDC_CHECKS_GO);
  });
  // Starts as true so that the false expected below proves the review set it.
  bool save = true;
  EXPECT_FALSE(Review(ChecksMoment::OnDemand, &save));
  EXPECT_FALSE(save);
  EXPECT_EQ(window->ListSelection(IDC_MEMBER_LIST), 1);
  EXPECT_EQ(window->FocusedControl(), IDC_MEMBER_NAME);

  // The method's English description: the method page, caret in the description.
  p.ui.QueueModal([](HeadlessWindow& w) { w.DoubleClickItem(IDC_CHECKS_LIST, 1); });
  Review(ChecksMoment::OnDemand, &save);
  EXPECT_EQ(window->ComboSelection(IDC_MEMBER_KIND), 2);
  EXPECT_EQ(window->ListSelection(IDC_MEMBER_LIST), 0);
  EXPECT_EQ(window->FocusedControl(), IDC_MEMBER_DESCRIPTION);

  // The parameter: the information dialog opens at it, and a rename there
  // is the page's change.
  window->SelectCombo(IDC_MEMBER_KIND, 0);
  p.ui.QueueModal([](HeadlessWindow& w) {
    w.SelectListItem(IDC_CHECKS_LIST, 2);
    w.PressEnter();
  });
  // The second handler is for the information dialog, which opens after the list has closed;
  // handlers are used in the order they were queued.
  p.ui.QueueModal([](HeadlessWindow& w) {
    // This list holds the parameters of one method, so Go.y is item 1 here but row 2 in the table
    // of methods.
    EXPECT_EQ(w.ListSelection(IDC_INFO_LIST), 1);
    EXPECT_EQ(w.FocusedControl(), IDC_INFO_NAME);
    w.Type(IDC_INFO_NAME, "纵坐标");
    w.Click(IDC_INFO_OK);
  });
  EXPECT_TRUE(Review(ChecksMoment::OnDemand, &save));
  EXPECT_EQ(Rows(K::Method).Row(2).name, "纵坐标");
  // The rename settles the clash of the parameters; Top's clash and Go's English description
  // remain.
  EXPECT_EQ(host.page.Checks().size(), 2u);
}

TEST_F(MemberChecksTest, AConstantEntryOpensThePropertyThatUsesIt) {
  const int style = AddEnumeration("Style", 2);
  // Comes first and uses no enumeration, so that reaching I.Look, row 1, shows that the property
  // was found through its enumeration and not by taking the first row.
  AddProperty("I.Plain", -1, {}, "普通");
  AddProperty("I.Look", style, {}, "外观");
  AddRow(K::Constant, "Style.a", kOn, "圆");
  AddRow(K::Constant, "Style.b", kOn, "圆");
  ShowPage();
  p.ui.QueueModal([](HeadlessWindow& w) { w.Click(IDC_CHECKS_GO); });
  p.ui.QueueModal([](HeadlessWindow& w) {
    EXPECT_EQ(w.Caption(), "请提供常量中文信息");
    EXPECT_EQ(w.ListSelection(IDC_INFO_LIST), 1);
    // Typed here, lost characters are said in the dialog and kept for the list.
    w.TypeLosing(IDC_INFO_NAME, "方?", {0x2A6D6});
    EXPECT_EQ(w.Text(IDC_INFO_TYPING_WARNING), "名称中 U+2A6D6 存不进GBK，将成“?”");
    w.Click(IDC_INFO_OK);
  });
  bool save = false;
  // Leaving the information dialog with OK after an edit counts as a change, even though the new
  // name lost a character.
  EXPECT_TRUE(Review(ChecksMoment::OnDemand, &save));
  EXPECT_EQ(window->ListSelection(IDC_MEMBER_LIST), 1);
  // "方?" no longer equals "圆", so the clash is gone, and the loss recorded in the dialog takes its
  // place as the only check.
  EXPECT_EQ(FoundIn(host.page.Checks()),
            (std::vector<Found>{{NameIssue::LostCharacters, K::Constant, 1}}));
  host.page.ShowProgress(*window);  // as the wizard does after every change
  EXPECT_EQ(window->Text(IDC_NAME_CHECKS), "名称检查：1(&K)");
}

}  // namespace
}  // namespace ocx
