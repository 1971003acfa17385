// How much is left to name and going straight to the next unnamed member,
// parameter or constant: the figures, the order of the search, the key and
// Ctrl+Enter on the member page and in the information dialog, and typing a
// member's name in the list.
#include "editing/naming_progress.h"
#include "editing_fixture.h"

namespace ocx {
namespace {

using K = MemberKind;

class NextUnnamedTest : public EditingTest {
 protected:
  // Properties: Color (named), Look (named, its Style constants unnamed),
  // ★Font, Hidden (off), Size. Events: Click. Methods: Go (named, one of
  // its two parameters unnamed), ★Raw, Stop (named, no parameters).
  void BuildComponent() {
    AddRow(K::Constant, "Style.flat", kOn, "平");
    AddRow(K::Constant, "Style.round");
    AddRow(K::Property, "I.Color", kOn, "颜色");
    AddProperty("I.Look", AddEnumeration("Style", 2, {"Style.flat", "Style.round"}), {}, "外观");
    AddRow(K::Property, "I.Font", kUnsupported);
    AddRow(K::Property, "I.Hidden", kOff);
    AddRow(K::Property, "I.Size");
    AddRow(K::Event, "E.Click");
    MemberInfo& go = NewMember(K::Method, "Go", 2);
    AddRow(K::Method, "I.Go", kOn, "前进", "", &go);
    AddRow(K::Method, "I.Go.speed", kOn, "速度");
    AddRow(K::Method, "I.Go.far");
    AddRow(K::Method, "I.Raw", kUnsupported);
    AddRow(K::Method, "I.Stop", kOn, "停止");
  }
  void NameRow(K kind, int row, const std::string& name) { Rows(kind).Row(row).name = name; }
  std::string Progress() const { return window->Text(IDC_MEMBER_PROGRESS); }
  int SelectedRow() const {
    return static_cast<int>(
        window->ListItemData(IDC_MEMBER_LIST, window->ListSelection(IDC_MEMBER_LIST)));
  }
};

TEST_F(NextUnnamedTest, CountsNamedMembersThatAreOnAndSupported) {
  BuildComponent();
  NamingProgress progress = CountNamed(host.doc.table);
  // Off, ★, parameter and constant rows are not counted.
  EXPECT_EQ(progress.kinds[1], (NamedCount{2, 3}));
  EXPECT_EQ(progress.kinds[2], (NamedCount{0, 1}));
  EXPECT_EQ(progress.kinds[3], (NamedCount{2, 2}));
  EXPECT_EQ(progress.all, (NamedCount{4, 6}));
  EXPECT_EQ(KindProgressText(progress, K::Property), "已命名：属性 2/3，共 4/6");
  EXPECT_EQ(ProgressLine(progress), "已命名：属性 2/3，事件 0/1，方法 2/2，共 4/6");
  EXPECT_EQ(ProgressLine(CountNamed(TranslationTable())),
            "已命名：属性 0/0，事件 0/0，方法 0/0，共 0/0");
}

TEST_F(NextUnnamedTest, SearchOrderFollowsTheListThroughTheKinds) {
  BuildComponent();
  struct Case {
    const char* what;
    K kind;
    int row;
    UnnamedPlace place;
    K foundKind;
    int foundRow;
    int item;
  };
  const Case cases[] = {
      {"a named member with an unnamed constant", K::Property, 0, UnnamedPlace::Item, K::Property,
       1, 1},
      {"the member itself first", K::Property, 4, UnnamedPlace::Member, K::Property, 4, -1},
      {"★ and off members are skipped", K::Property, 2, UnnamedPlace::Member, K::Property, 4, -1},
      {"on to the next kind", K::Event, -1, UnnamedPlace::Member, K::Event, 0, -1},
      {"a parameter of a named method", K::Method, -1, UnnamedPlace::Item, K::Method, 0, 1},
      {"round again from the last kind", K::Method, 4, UnnamedPlace::Item, K::Property, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NextUnnamed next = FindNextUnnamed(host.doc.table, c.kind, c.row);
    EXPECT_EQ(next.place, c.place);
    EXPECT_EQ(next.kind, c.foundKind);
    EXPECT_EQ(next.row, c.foundRow);
    EXPECT_EQ(next.item, c.item);
  }
  // A component with nothing left.
  NameRow(K::Property, 4, "大小");
  NameRow(K::Event, 0, "单击");
  NameRow(K::Method, 2, "远");
  NameRow(K::Constant, 1, "圆");
  EXPECT_EQ(FindNextUnnamed(host.doc.table, K::Event, 0).place, UnnamedPlace::None);
}

TEST_F(NextUnnamedTest, FigureFollowsEveryEditAtOnce) {
  BuildComponent();
  ShowPage();
  EXPECT_EQ(Progress(), "已命名：属性 2/3，共 4/6");
  window->SelectListItem(IDC_MEMBER_LIST, 4);  // Size
  window->Type(IDC_MEMBER_NAME, "大小");
  EXPECT_EQ(Progress(), "已命名：属性 3/3，共 5/6");
  window->ClickCheckBox(IDC_MEMBER_LIST, 0);  // Color off
  EXPECT_EQ(Progress(), "已命名：属性 2/2，共 4/5");
  window->Click(IDC_SELECT_ALL);  // Color and the unnamed Hidden on; ★Font stays out
  EXPECT_EQ(Progress(), "已命名：属性 3/4，共 5/7");
  window->SelectCombo(IDC_MEMBER_KIND, 1);
  EXPECT_EQ(Progress(), "已命名：事件 0/1，共 5/7");
  EXPECT_EQ(window->Text(IDC_COMPONENT_PROGRESS), "已命名：属性 3/4，事件 0/1，方法 2/2，共 5/7");
}

TEST_F(NextUnnamedTest, KeyAndCtrlEnterGoThroughMembersParametersAndConstants) {
  BuildComponent();
  ShowPage();
  // From Color: Look's constant "round" comes first, in its dialog.
  p.ui.QueueModal([](HeadlessWindow& w) {
    EXPECT_EQ(w.Caption(), "请提供常量中文信息");
    EXPECT_EQ(w.ListSelection(IDC_INFO_LIST), 1);
    EXPECT_EQ(w.FocusedControl(), IDC_INFO_NAME);
    EXPECT_TRUE(w.IsAllSelected(IDC_INFO_NAME));
    w.Type(IDC_INFO_NAME, "圆");
    w.PressCtrlEnter();  // the last one: the dialog closes as confirmed
    EXPECT_TRUE(w.HasEnded());
  });
  window->Click(IDC_NEXT_UNNAMED);
  EXPECT_EQ(p.ui.modalRuns, 1);
  EXPECT_EQ(Rows(K::Constant).Row(1).name, "圆");
  EXPECT_TRUE(host.modified);
  // ...and on, past ★Font and the switched-off Hidden, to Size.
  EXPECT_EQ(SelectedRow(), 4);
  EXPECT_EQ(window->FocusedControl(), IDC_MEMBER_NAME);
  EXPECT_TRUE(window->IsAllSelected(IDC_MEMBER_NAME));

  window->Type(IDC_MEMBER_NAME, "大小");
  window->PressCtrlEnter();  // on to the events
  EXPECT_EQ(window->ComboSelection(IDC_MEMBER_KIND), 1);
  EXPECT_EQ(SelectedRow(), 0);
  EXPECT_EQ(window->FocusedControl(), IDC_MEMBER_NAME);

  window->Type(IDC_MEMBER_NAME, "单击");
  window->SetFocus(IDC_MEMBER_DESCRIPTION);
  window->Type(IDC_MEMBER_DESCRIPTION, "单击时");
  p.ui.QueueModal([](HeadlessWindow& w) {
    EXPECT_EQ(w.Caption(), "请提供参数中文信息");
    EXPECT_EQ(w.ListSelection(IDC_INFO_LIST), 1);
    EXPECT_EQ(w.Text(IDC_INFO_NAME), "far");
    w.Type(IDC_INFO_NAME, "远");
    w.PressCtrlEnter();
  });
  window->PressCtrlEnter();  // from the description edit as well
  EXPECT_EQ(NamesOf(Rows(K::Method)), (std::vector<std::string>{"前进", "速度", "远", "", "停止"}));
  EXPECT_EQ(Rows(K::Event).Row(0).description, "单击时");

  // Nothing is left: the figure says so and nothing else changes.
  EXPECT_EQ(p.ui.modalRuns, 2);
  const int selected = window->ListSelection(IDC_MEMBER_LIST);
  EXPECT_EQ(Progress(), "已命名：方法 2/2，共 6/6" + std::string(kNothingLeftNote));
  window->Click(IDC_NEXT_UNNAMED);
  EXPECT_EQ(p.ui.modalRuns, 2);
  EXPECT_EQ(window->ListSelection(IDC_MEMBER_LIST), selected);
  EXPECT_EQ(window->ComboSelection(IDC_MEMBER_KIND), 2);
}

TEST_F(NextUnnamedTest, DialogCtrlEnterSkipsNamedItemsAndCancelStopsTheFlow) {
  MemberInfo& go = NewMember(K::Method, "Go", 4);
  AddRow(K::Method, "I.Go", kOn, "前进", "", &go);
  AddRow(K::Method, "I.Go.a");
  AddRow(K::Method, "I.Go.b", kOn, "乙");
  AddRow(K::Method, "I.Go.c");
  AddRow(K::Method, "I.Go.d");
  AddRow(K::Method, "I.Stop");
  ShowPage(K::Method);
  p.ui.QueueModal([](HeadlessWindow& w) {
    EXPECT_EQ(w.ListSelection(IDC_INFO_LIST), 0);
    w.Type(IDC_INFO_NAME, "甲");
    w.PressCtrlEnter();
    EXPECT_EQ(w.ListSelection(IDC_INFO_LIST), 2);  // b has a name
    w.PressCtrlEnter();                            // c left as it is
    EXPECT_EQ(w.ListSelection(IDC_INFO_LIST), 3);
    w.PressEscape();
  });
  window->Click(IDC_NEXT_UNNAMED);
  EXPECT_EQ(NamesOf(Rows(K::Method))[1], "");  // cancelled: nothing written
  EXPECT_EQ(SelectedRow(), 0);                 // and no moving on to Stop
  EXPECT_FALSE(host.modified);

  // Asked again where it stopped, it goes on past Go instead of opening the
  // same dialog once more; Stop left unnamed, it comes round to Go again.
  window->Click(IDC_NEXT_UNNAMED);
  EXPECT_EQ(p.ui.modalRuns, 1);
  EXPECT_EQ(SelectedRow(), 5);
  EXPECT_EQ(window->FocusedControl(), IDC_MEMBER_NAME);
  p.ui.QueueModal([](HeadlessWindow& w) {
    EXPECT_EQ(w.ListSelection(IDC_INFO_LIST), 0);
    w.PressEscape();
  });
  window->PressCtrlEnter();
  EXPECT_EQ(p.ui.modalRuns, 2);
  EXPECT_EQ(SelectedRow(), 0);
}

// A name the glossary proposed counts as a name but is told apart, in
// words, and the key and Ctrl+Enter stop at it; pressed on it, they take it.
TEST_F(NextUnnamedTest, ProposedNamesAreToldApartAndTheKeyStopsAtThem) {
  const int style = AddEnumeration("Style", 1);
  AddRow(K::Property, "I.Color", kOn, "颜色");
  Rows(K::Property).Row(0).suggested = true;
  AddRow(K::Property, "I.Size", kOn, "大小");
  AddProperty("I.Look", style);
  MemberInfo& go = NewMember(K::Method, "Go", 2);
  AddRow(K::Method, "I.Go", kOn, "前进", "", &go);
  AddRow(K::Method, "I.Go.speed", kOn, "速度");
  AddRow(K::Method, "I.Go.far", kOn, "远");
  Rows(K::Method).Row(0).suggested = Rows(K::Method).Row(1).suggested = true;
  AddRow(K::Constant, "Style.flat", kOn, "平");
  Rows(K::Constant).Row(0).suggested = true;
  ShowPage();
  EXPECT_EQ(ListTexts(), (std::vector<std::string>{"Color  建议名: 颜色", "Size  中文名: 大小",
                                                   "Look  使用常量数: 1"}));
  EXPECT_EQ(Progress(), "已命名：属性 2/3（含建议 1），共 3/4（含建议 2）");
  EXPECT_EQ(window->Text(IDC_LABEL_MEMBER_NAME), "建议中文名称：");
  EXPECT_EQ(window->Text(IDC_MEMBER_NAME), "颜色");  // the name itself, without a mark
  EXPECT_TRUE(window->IsControlEnabled(IDC_ACCEPT_SUGGESTIONS));
  EXPECT_EQ(FindNextUnnamed(host.doc.table, K::Property, -1).row, 0);

  // Color merely selected, the key goes to it; pressed there again, it takes
  // the name and goes on to Look, which has none.
  window->SetFocus(IDC_MEMBER_LIST);
  window->Click(IDC_NEXT_UNNAMED);
  EXPECT_TRUE(Rows(K::Property).Row(0).suggested);
  EXPECT_EQ(SelectedRow(), 0);
  EXPECT_FALSE(host.modified);
  window->SetFocus(IDC_MEMBER_LIST);
  window->Click(IDC_NEXT_UNNAMED);
  EXPECT_FALSE(Rows(K::Property).Row(0).suggested);
  EXPECT_EQ(ListTexts()[0], "Color  中文名: 颜色");
  EXPECT_TRUE(host.modified);
  EXPECT_EQ(SelectedRow(), 2);
  EXPECT_EQ(window->Text(IDC_LABEL_MEMBER_NAME), "成员中文名称：");
  window->Type(IDC_MEMBER_NAME, "外观");
  // Look's proposed constant, in its dialog.
  p.ui.QueueModal([](HeadlessWindow& w) {
    EXPECT_EQ(w.ListTexts(IDC_INFO_LIST), std::vector<std::string>{"flat  建议名: 平"});
    EXPECT_EQ(w.Text(IDC_INFO_NAME_LABEL), "建议中文名称:");
    w.PressCtrlEnter();  // taken as it is; nothing else is left: closed as confirmed
    EXPECT_TRUE(w.HasEnded());
  });
  window->PressCtrlEnter();
  EXPECT_FALSE(Rows(K::Constant).Row(0).suggested);
  EXPECT_EQ(Rows(K::Constant).Row(0).name, "平");
  // On to Go, a proposal itself: it stops there first, then at its parameter.
  EXPECT_EQ(window->ComboSelection(IDC_MEMBER_KIND), 2);
  EXPECT_EQ(SelectedRow(), 0);
  EXPECT_EQ(Progress(), "已命名：方法 1/1（含建议 1），共 4/4（含建议 1）");
  p.ui.QueueModal([](HeadlessWindow& w) {
    EXPECT_EQ(w.ListSelection(IDC_INFO_LIST), 0);
    EXPECT_EQ(w.ListTexts(IDC_INFO_LIST),
              (std::vector<std::string>{"speed  建议名: 速度", "far  中文名: 远"}));
    w.PressCtrlEnter();
  });
  window->PressCtrlEnter();
  EXPECT_EQ(p.ui.modalRuns, 2);
  EXPECT_FALSE(Rows(K::Method).Row(0).suggested);
  EXPECT_FALSE(Rows(K::Method).Row(1).suggested);
  EXPECT_EQ(NamesOf(Rows(K::Method)), (std::vector<std::string>{"前进", "速度", "远"}));
  EXPECT_EQ(Progress(), "已命名：方法 1/1，共 4/4" + std::string(kNothingLeftNote));
}

// One command takes every proposal of the kind shown, the properties'
// constants with them; the page's dialog has its own.
TEST_F(NextUnnamedTest, AcceptingTakesTheProposalsOfTheKindShown) {
  const int style = AddEnumeration("Style", 2);
  AddRow(K::Property, "I.Color", kOn, "颜色");
  AddProperty("I.Look", style, {}, "外观");
  MemberInfo& go = NewMember(K::Method, "Go", 1);
  AddRow(K::Method, "I.Go", kOn, "前进", "", &go);
  AddRow(K::Method, "I.Go.far", kOn, "远");
  AddRow(K::Constant, "Style.flat", kOn, "平");
  AddRow(K::Constant, "Style.round", kOn, "圆");
  for (K kind : {K::Property, K::Method, K::Constant})
    for (TableRow& row : Rows(kind)) row.suggested = true;
  Rows(K::Property).Row(1).suggested = false;
  ShowPage();
  window->SelectListItem(IDC_MEMBER_LIST, 1);  // Look, whose dialog is checked below
  window->Click(IDC_ACCEPT_SUGGESTIONS);
  EXPECT_TRUE(host.modified);
  EXPECT_EQ(CountSuggestions(host.doc.table), 2);  // Go and its parameter are left
  EXPECT_EQ(ListTexts()[0], "Color  中文名: 颜色");
  EXPECT_EQ(window->ListSelection(IDC_MEMBER_LIST), 1);
  EXPECT_FALSE(window->IsControlEnabled(IDC_ACCEPT_SUGGESTIONS));
  EXPECT_EQ(Progress(), "已命名：属性 2/2，共 3/3（含建议 1）");

  // In the dialog: Cancel keeps the proposals, the button and OK take them.
  window->SelectCombo(IDC_MEMBER_KIND, 2);
  p.ui.QueueModal([](HeadlessWindow& w) {
    w.Click(IDC_INFO_ACCEPT);
    EXPECT_EQ(w.ListTexts(IDC_INFO_LIST), std::vector<std::string>{"far  中文名: 远"});
    w.PressEscape();
  });
  window->Click(IDC_ITEM_INFO);
  EXPECT_TRUE(Rows(K::Method).Row(1).suggested);
  p.ui.QueueModal([](HeadlessWindow& w) {
    EXPECT_TRUE(w.IsControlEnabled(IDC_INFO_ACCEPT));
    w.Click(IDC_INFO_ACCEPT);
    EXPECT_FALSE(w.IsControlEnabled(IDC_INFO_ACCEPT));
    w.Click(IDC_INFO_OK);
  });
  window->Click(IDC_ITEM_INFO);
  EXPECT_FALSE(Rows(K::Method).Row(1).suggested);
  EXPECT_TRUE(Rows(K::Method).Row(0).suggested);  // the member is the page's
}

TEST_F(NextUnnamedTest, TypingInTheListFindsMembersByTheirOwnName) {
  AddRow(K::Method, "I.AboutBox", kOn, "关于");
  AddRow(K::Method, "I.Add", kUnsupported);
  AddRow(K::Method, "I.AddItem");
  AddRow(K::Method, "I.Navigate");
  AddRow(K::Method, "I.Navigate2");
  ShowPage(K::Method);
  struct Case {
    const char* typed;
    unsigned time;
    int selected;       // list index afterwards
    const char* shown;  // in the name edit
  };
  const Case cases[] = {
      {"nav", 1000, 3, "Navigate"},      // the first match, case-blind
      {"igate2", 1500, 4, "Navigate2"},  // going on within the pause
      {"ad", 5000, 1, "Add"},            // after a pause a new search; the ★ member too
      {"di", 5200, 2, "AddItem"},        // "addi"
      {"x", 5400, 2, "AddItem"},         // no match: the selection stays
      {"a", 9000, 0, "关于"},            // a new search from the top
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    window->TypeInList(IDC_MEMBER_LIST, c.typed, c.time);
    EXPECT_EQ(window->ListSelection(IDC_MEMBER_LIST), c.selected);
    EXPECT_EQ(window->Text(IDC_MEMBER_NAME), c.shown);
  }
  EXPECT_FALSE(host.modified);
}

}  // namespace
}  // namespace ocx
