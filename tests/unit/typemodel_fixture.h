// Loading controls built in one headless type library, for the type-model
// tests: the document a load gives and the messages of its failures.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "naming/translation_memory.h"
#include "fakes/headless_platform.h"
#include "fakes/type_builder.h"
#include "typemodel/load_control.h"
#include "unit/table_views.h"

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
  // Loads a control as the wizard does: with the memory's suggestions,
  // unless a package is being read. A failure's message is kept.
  bool LoadClsid(const std::string& clsid) {
    doc.Clear();
    LoadedControl loaded =
        LoadControl(ControlPorts{p.controls, p.files}, clsid, readingPackage ? nullptr : &memory);
    doc = std::move(loaded.document);
    if (!loaded.outcome.ok()) messages.push_back(loaded.outcome.message);
    return loaded.outcome.ok();
  }
  bool Load() { return LoadClsid(kTestClsid); }
  std::vector<std::string> Keys(MemberKind kind) const { return KeysOf(doc.table[kind]); }
  std::vector<std::string> Names(const InterfaceModel& model) const {
    std::vector<std::string> names;
    for (const MemberInfo& m : model.members) names.emplace_back(m.name);
    return names;
  }
  // Row of a key in its kind, or -1.
  int Row(MemberKind kind, const std::string& key) const { return doc.table[kind].FindRow(key); }
  std::vector<std::string> Messages() const { return messages; }

  HeadlessPlatform p;
  TypeBuilder tb{"GaugeLib", "Gauge library", ""};
  TranslationMemory memory{p.files, p.system};
  bool readingPackage = false;
  Document doc;
  std::vector<std::string> messages;
};

}  // namespace ocx::testing
