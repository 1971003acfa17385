// The member page on its own: a dialog of template 7000 that routes the
// page's events as the wizard does, with a document written by hand, for
// the tests of the member page and the information dialog.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "editing/member_page.h"
#include "platform/dialog.h"
#include "fakes/headless_platform.h"
#include "fakes/type_builder.h"
#include "resources/resource_ids.h"
#include "unit/table_views.h"

namespace ocx {

// Holds a document and its member page; `modified` is what the wizard would
// make of the page's answers.
class PageHost : public Dialog {
 public:
  explicit PageHost(UiServices& ui) : Dialog(IDD_WIZARD), ui_(ui) {
    On(IDC_MEMBER_KIND, UiEvent::SelChange, [this] { page.FillList(Window()); });
    On(IDC_MEMBER_LIST, UiEvent::SelChange, [this] { page.OnSelectionChange(Window()); });
    On(IDC_MEMBER_NAME, UiEvent::TextChange, [this] { Edited(page.OnMemberNameChange(Window())); });
    On(IDC_MEMBER_DESCRIPTION, UiEvent::TextChange,
       [this] { Edited(page.OnMemberDescriptionChange(Window())); });
    On(IDC_COMPONENT_NAME, UiEvent::TextChange,
       [this] { Edited(page.OnComponentNameChange(Window())); });
    On(IDC_COMPONENT_DESCRIPTION, UiEvent::TextChange,
       [this] { Edited(page.OnComponentDescriptionChange(Window())); });
    On(IDC_ITEM_INFO, UiEvent::Clicked, [this] { Edited(page.EditItemInfo(Window(), ui_)); });
    On(IDC_SELECT_ALL, UiEvent::Clicked, [this] { Edited(page.SetAllStates(Window(), kOn)); });
    On(IDC_SELECT_NONE, UiEvent::Clicked, [this] { Edited(page.SetAllStates(Window(), kOff)); });
    On(IDC_ACCEPT_SUGGESTIONS, UiEvent::Clicked,
       [this] { Edited(page.AcceptShownSuggestions(Window())); });
    // As in the wizard: the page shows its own figures after this one.
    auto next = [this] { modified = page.GoToNextUnnamed(Window(), ui_) || modified; };
    On(IDC_NEXT_UNNAMED, UiEvent::Clicked, next);
    On(IDC_MEMBER_NAME, UiEvent::CtrlEnter, next);
    On(IDC_MEMBER_DESCRIPTION, UiEvent::CtrlEnter, next);
    On(IDC_MEMBER_LIST, UiEvent::CharTyped, [this] {
      const UiInput input = EventInput();
      page.OnListTyped(Window(), input);
    });
  }

  Document doc;
  MemberPage page{doc};
  bool modified = false;

 protected:
  void DoDataExchange() override { BindCheckList(IDC_MEMBER_LIST, checks_); }
  bool OnInitDialog() override {
    Dialog::OnInitDialog();
    for (const char* kind : {"属性", "事件", "方法"}) Window().ComboAdd(IDC_MEMBER_KIND, kind);
    return true;
  }

 private:
  struct Checks : CheckListBox {
    explicit Checks(PageHost& host) : host_(host) {}
    void OnLButtonDown() override { host_.Sync(); }
    void OnLButtonDblClk() override { host_.Sync(); }
    void OnKeyDown() override { host_.Sync(); }
    PageHost& host_;
  };
  void Sync() { Edited(page.SyncChecks(Window())); }
  void Edited(bool changed) {
    modified = modified || changed;
    page.ShowProgress(Window());
  }

  UiServices& ui_;
  Checks checks_{*this};
};

class EditingTest : public ::testing::Test {
 protected:
  void SetUp() override { window = p.ui.Open(host); }

  // A member record owned by the model of its kind, as the loader leaves it.
  MemberInfo& NewMember(MemberKind kind, const std::string& name, int paramCount = 0) {
    InterfaceModel& model = kind == MemberKind::Event    ? host.doc.component.eventModel
                            : kind == MemberKind::Method ? host.doc.component.methodModel
                                                         : host.doc.component.propertyModel;
    // The loader reserves a model's room before reading; so does this, so
    // that the members handed out stay where they are.
    if (model.members.capacity() == 0) model.members.reserve(64);
    MemberInfo& member = model.members.emplace_back();
    member.name = name;
    for (int i = 0; i < paramCount; ++i) {
      member.params.emplace_back();
      member.params.back().name = "p" + std::to_string(i);
    }
    return member;
  }

  // A row as a load leaves it: its own name is its key's last part; in an
  // event or method a key of three parts is a parameter of the last member
  // row before it; a constant belongs to the enumeration its key names.
  int AddRow(MemberKind kind, const std::string& key, ItemState state = kOn,
             const std::string& name = "", const std::string& description = "",
             const MemberInfo* member = nullptr) {
    TranslationKind& rows = host.doc.table[kind];
    TableRow row{key, name, description, member, state};
    const std::size_t dot = key.rfind('.');
    row.shortAt = dot == std::string::npos ? 0 : static_cast<std::uint32_t>(dot + 1);
    int& lastMember = lastMember_[static_cast<std::size_t>(kind)];
    if (kind == MemberKind::Constant) {
      row.role = RowRole::Constant;
      row.parent = EnumerationNamed(key.substr(0, dot == std::string::npos ? 0 : dot));
    } else if (kind != MemberKind::Property && std::count(key.begin(), key.end(), '.') == 2 &&
               lastMember >= 0) {
      row.role = RowRole::Parameter;
      row.parent = lastMember;
    }
    rows.Append(std::move(row));
    const int at = rows.RowCount() - 1;
    TableRow& added = rows.Row(at);
    if (added.role == RowRole::Parameter)
      rows.AddParamRow(added.parent, at);
    else if (added.role == RowRole::Constant)
      host.doc.table.Enumeration(added.parent).constants.push_back(at);
    else
      lastMember = at;
    return at;
  }

  // The enumeration of this name, declaring `declared` constants; its
  // constants are the rows of `constantKeys`, and those added after this.
  int AddEnumeration(const std::string& name, int declared,
                     std::initializer_list<const char*> constantKeys = {}) {
    const int index = EnumerationNamed(name);
    EnumerationInfo& info = host.doc.table.Enumeration(index);
    info.declared = declared;
    info.constants.clear();
    for (const char* key : constantKeys) {
      const int row = Rows(MemberKind::Constant).FindRow(key);
      EXPECT_GE(row, 0) << key;
      if (row >= 0) info.constants.push_back(row);
    }
    return index;
  }

  // A property row with its member record, whose own type and parameters'
  // types use the given enumerations (-1: none).
  int AddProperty(const std::string& key, int own, const std::vector<int>& paramEnums = {},
                  const std::string& name = "") {
    const MemberInfo& member = NewMember(MemberKind::Property, key.substr(key.rfind('.') + 1),
                                         static_cast<int>(paramEnums.size()));
    const int row = AddRow(MemberKind::Property, key, kOn, name, "", &member);
    TableRow& added = Rows(MemberKind::Property).Row(row);
    if (own >= 0) added.enumerations.push_back(own);
    for (int e : paramEnums)
      if (e >= 0) added.enumerations.push_back(e);
    added.enumeration = own >= 0 ? own : paramEnums.empty() ? -1 : paramEnums.front();
    return row;
  }

  // Fills the page as after a load, with `kind` chosen.
  void ShowPage(MemberKind kind = MemberKind::Property) {
    host.doc.component.clsid = "{00000000-0000-0000-0000-000000000001}";
    host.page.Fill(*window);
    if (kind != MemberKind::Property)
      window->SelectCombo(IDC_MEMBER_KIND, static_cast<int>(kind) - 1);
    host.modified = false;
  }

  TranslationKind& Rows(MemberKind kind) { return host.doc.table[kind]; }
  std::vector<std::string> ListTexts() const { return window->ListTexts(IDC_MEMBER_LIST); }
  bool Checked(int index) const { return window->ListChecked(IDC_MEMBER_LIST, index); }

  HeadlessPlatform p;
  PageHost host{p.ui};
  std::unique_ptr<HeadlessWindow> window;

 private:
  int EnumerationNamed(const std::string& name) {
    TranslationTable& table = host.doc.table;
    for (int e = 0; e < table.EnumerationCount(); ++e)
      if (table.Enumeration(e).name == name) return e;
    EnumerationInfo info;
    info.name = name;
    return table.AddEnumeration(std::move(info));
  }

  std::array<int, kMemberKindCount> lastMember_{-1, -1, -1, -1};
};

}  // namespace ocx
