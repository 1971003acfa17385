// A wizard standing on its member page with a translation table written by
// hand, for the tests of the member page and the information dialog.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/wizard_dialog.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/type_builder.h"
#include "resources/resource_ids.h"

namespace ocx {

class EditingTest : public ::testing::Test {
 protected:
  void SetUp() override { window = p.ui.Open(dlg); }

  // A member record owned by the model of its kind, as the loader leaves it.
  MemberInfo& NewMember(MemberKind kind, const std::string& name, int paramCount = 0) {
    InterfaceModel& model = kind == MemberKind::Event    ? dlg.component.eventModel
                            : kind == MemberKind::Method ? dlg.component.methodModel
                                                         : dlg.component.propertyModel;
    auto member = std::make_unique<MemberInfo>();
    member->name = name;
    for (int i = 0; i < paramCount; ++i) {
      member->params.push_back(std::make_unique<ParamInfo>());
      member->params.back()->name = "p" + std::to_string(i);
    }
    model.members.push_back(std::move(member));
    return *model.members.back();
  }

  // A property whose own type and parameters' types refer to the given
  // enumerations (null: a plain VT_I4), read through the dispatch node `I`.
  MemberInfo& NewProperty(const std::string& name, TypeNode* ownEnum,
                          std::initializer_list<TypeNode*> paramEnums = {}) {
    MemberInfo& member = NewMember(MemberKind::Property, name, static_cast<int>(paramEnums.size()));
    member.typeInfo = TypeInfoPtr::Share(&iface);
    member.returnType.vt = VT_I4;
    if (ownEnum) member.returnType.enumRef = ownEnum->Href();
    int i = 0;
    for (TypeNode* e : paramEnums) {
      ParamInfo& param = *member.params[static_cast<std::size_t>(i++)];
      param.type.vt = VT_I4;
      if (e) param.type.enumRef = e->Href();
    }
    return member;
  }

  int AddRow(MemberKind kind, const std::string& key, std::int32_t state = kOn,
             const std::string& name = "", const std::string& description = "",
             const MemberInfo* member = nullptr) {
    TranslationKind& rows = dlg.table[kind];
    rows.keys.push_back(key);
    rows.names.push_back(name);
    rows.descriptions.push_back(description);
    rows.memberRefs.push_back(member);
    rows.states.push_back(state);
    return rows.RowCount() - 1;
  }

  // Fills the page as after a load and shows step 3 with `kind` chosen.
  void ShowPage(MemberKind kind = MemberKind::Property) {
    dlg.component.clsid = "{00000000-0000-0000-0000-000000000001}";
    dlg.FillMemberPage();
    dlg.currentStep = kDescribeMembers;
    dlg.ShowStep();
    if (kind != MemberKind::Property)
      window->SelectCombo(IDC_MEMBER_KIND, static_cast<int>(kind) - 1);
    dlg.dataModified = 0;
  }

  TranslationKind& Rows(MemberKind kind) { return dlg.table[kind]; }
  std::vector<std::string> ListTexts() const { return window->ListTexts(IDC_MEMBER_LIST); }
  bool Checked(int index) const { return window->ListChecked(IDC_MEMBER_LIST, index); }

  TypeBuilder types;
  TypeNode& iface = types.Dispatch("I");
  HeadlessPlatform p;
  WizardDialog dlg{p.platform};
  std::unique_ptr<HeadlessWindow> window;
};

}  // namespace ocx
