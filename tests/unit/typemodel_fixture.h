// A wizard over the headless platform with one type library to build
// controls in, for the type-model tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/wizard_dialog.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/type_builder.h"

namespace ocx::testing {

constexpr const char* kTestClsid = "{6D1A0001-0000-4000-8000-000000000001}";

class TypeModelTest : public ::testing::Test {
 protected:
  // A control with a default interface and, unless null, an event interface.
  ControlNode& Register(TypeNode& iface, TypeNode* events = nullptr,
                        const std::string& userType = "Gauge") {
    TypeNode& cls = tb.CoClass("Gauge");
    if (events) cls.Implements(*events, kImplTypeDefault | kImplTypeSource);
    cls.Implements(iface, kImplTypeDefault);
    return tb.RegisterControl(p.controls, kTestClsid, userType, cls);
  }
  // LoadControl as the wizard calls it: on failure the caller forgets the
  // component again.
  bool Load() {
    dlg.component.clsid = kTestClsid;
    if (dlg.LoadControl(kTestClsid)) return true;
    dlg.component.clsid.clear();
    dlg.ResetComponent();
    return false;
  }
  std::vector<std::string> Keys(MemberKind kind) const { return dlg.table[kind].keys; }
  std::vector<std::string> Names(const InterfaceModel& model) const {
    std::vector<std::string> names;
    for (const auto& m : model.members) names.push_back(m ? m->name : "<empty>");
    return names;
  }
  // Row of a key in its kind, or -1.
  int Row(MemberKind kind, const std::string& key) const { return dlg.table[kind].FindRow(key); }
  std::vector<std::string> Messages() const { return p.ui.MessageTexts(); }

  HeadlessPlatform p;
  TypeBuilder tb{"GaugeLib", "Gauge library", ""};
  WizardDialog dlg{p.platform};
};

}  // namespace ocx::testing
