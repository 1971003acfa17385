// How LoadControl grows with the size of a control: a headless control of
// 500, 2,000 and 8,000 members with parameters and 50-constant
// enumerations, loaded with a translation memory that knows half of the
// names. Printed: the time of LoadControl against a bare walk of the same
// type information, and the growth of LoadControl from 2,000 to 8,000
// members (4 times the members; a linear load grows by about 4).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_timing.h"
#include "naming/translation_memory.h"
#include "fakes/headless_platform.h"
#include "fakes/type_builder.h"
#include "typemodel/load_control.h"
#include "typemodel/type_scopes.h"

namespace ocx {
namespace {

constexpr const char* kClsid = "{6D1A0001-0000-4000-8000-0000000000BE}";
constexpr int kConstantsPerEnum = 50;

struct Control {
  TypeBuilder tb{"BenchLib", "", ""};
  TypeNode* iface = nullptr;
  TypeNode* events = nullptr;
  std::vector<TypeNode*> enums;
};

// Half the members are properties (variables of an enumeration type), a
// quarter methods with three parameters, a quarter events with two.
void Build(Control& c, HeadlessControls& controls, int members) {
  const int enumCount = std::max(1, members / 40);
  for (int e = 0; e < enumCount; ++e) {
    TypeNode& en = c.tb.Enum("Kind" + std::to_string(e));
    for (int k = 0; k < kConstantsPerEnum; ++k)
      en.Constant("k" + std::to_string(e) + "_" + std::to_string(k));
    c.enums.push_back(&en);
  }
  c.iface = &c.tb.Dispatch("_DBench");
  c.events = &c.tb.Dispatch("_DBenchEvents");
  MemberId id = 1;
  for (int i = 0; i < members / 2; ++i)
    c.iface->Variable("Prop" + std::to_string(i), id++, c.enums[i % enumCount]->Ref())
        .Doc("property");
  for (int i = 0; i < members / 4; ++i)
    c.iface->Method("Do" + std::to_string(i), id++)
        .Param("a" + std::to_string(i), VtType(VT_I4))
        .Param("b" + std::to_string(i % 100), VtType(VT_BSTR))
        .Param("mode", c.enums[i % enumCount]->Ref())
        .Doc("method");
  for (int i = 0; i < members / 4; ++i)
    c.events->Method("On" + std::to_string(i), id++)
        .Param("x", VtType(VT_I4))
        .Param("y" + std::to_string(i), VtType(VT_I2));
  c.tb.RegisterControl(controls, kClsid, "Bench",
                       c.tb.CoClass("Bench")
                           .Implements(*c.events, kImplTypeDefault | kImplTypeSource)
                           .Implements(*c.iface, kImplTypeDefault));
}

// Reads every description and name once, the least any load must do.
std::size_t BareWalk(Control& c) {
  std::size_t seen = 0;
  std::vector<std::string> names;
  std::vector<TypeInfo*> types = {c.iface, c.events};
  for (TypeNode* e : c.enums) types.push_back(e);
  for (TypeInfo* t : types) {
    ScopedTypeAttr attr(*t);
    for (unsigned i = 0; i < attr->cFuncs; ++i) {
      ScopedFuncDesc f(*t, i);
      t->GetNames(f->memid, static_cast<unsigned>(f->cParams) + 1, &names);
      seen += names.size();
    }
    for (unsigned i = 0; i < attr->cVars; ++i) {
      ScopedVarDesc v(*t, i);
      t->GetNames(v->memid, 1, &names);
      seen += names.size();
    }
  }
  return seen;
}

struct Result {
  double load;
  double bare;
  int rows;
};

Result Measure(int members) {
  HeadlessPlatform p;
  Control c;
  Build(c, p.controls, members);
  TranslationMemory memory(p.files, p.system);
  for (int i = 0; i < members; i += 2) {
    memory.Remember("Prop" + std::to_string(i), "属性", "");
    memory.Remember("a" + std::to_string(i), "参数", "");
  }
  int rows = 0;
  const int repeats = members >= 8000 ? 5 : 9;
  double load = BestSeconds(repeats, [&] {
    LoadedControl loaded = LoadControl(ControlPorts{p.controls, p.files}, kClsid, &memory);
    if (!loaded.outcome.ok()) std::printf("load failed\n");
    rows = 0;
    for (const TranslationKind& kind : loaded.document.table) rows += kind.RowCount();
  });
  volatile std::size_t sink = 0;
  double bare = BestSeconds(repeats, [&] { sink = sink + BareWalk(c); });
  return {load, bare, rows};
}

}  // namespace
}  // namespace ocx

int main() {
  std::printf("members  rows     load/bare-walk\n");
  double load2000 = 0, load8000 = 0;
  for (int members : {500, 2000, 8000}) {
    ocx::Result r = ocx::Measure(members);
    std::printf("%-8d %-8d %.1f\n", members, r.rows, r.load / r.bare);
    if (members == 2000) load2000 = r.load;
    if (members == 8000) load8000 = r.load;
  }
  std::printf("growth of LoadControl from 2000 to 8000 members: %.2f (target: under 5)\n",
              load8000 / load2000);
  return 0;
}
