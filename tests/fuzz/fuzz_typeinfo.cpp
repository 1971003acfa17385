// Any bytes as a program that builds a type library in the headless type
// builder: dispatch interfaces, enumerations, records, aliases (of one
// another, of themselves), coclasses, odd invoke kinds and flags, and one
// failing call. The control is then chosen in the wizard (load and member
// page), every member is shown, the parameter and constant dialog is edited,
// the package is saved and read back. No reference may be left over or
// given back twice.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/wizard_dialog.h"
#include "fakes/headless_platform.h"
#include "fakes/type_builder.h"
#include "resources/resource_ids.h"

namespace {

using namespace ocx;

// The same class id goes into the fake control's registration and into the registry key, so the
// entry picked in the tree leads to the type library built here.
const char kClsid[] = "{A1B2C3D4-E5F6-4A7B-8C9D-0E1F2A3B4C5D}";
// The values go to VtType as they are. VT_PTR, VT_SAFEARRAY, VT_CARRAY and VT_USERDEFINED
// therefore also turn up bare, without the element or type they should refer to, and the last rows
// add flag combinations.
const std::uint16_t kVts[] = {VT_EMPTY,
                              VT_I2,
                              VT_I4,
                              VT_R4,
                              VT_R8,
                              VT_CY,
                              VT_DATE,
                              VT_BSTR,
                              VT_DISPATCH,
                              VT_ERROR,
                              VT_BOOL,
                              VT_VARIANT,
                              VT_UNKNOWN,
                              VT_I1,
                              VT_UI1,
                              VT_UI2,
                              VT_UI4,
                              VT_I8,
                              VT_INT,
                              VT_UINT,
                              VT_VOID,
                              VT_HRESULT,
                              VT_PTR,
                              VT_SAFEARRAY,
                              VT_CARRAY,
                              VT_USERDEFINED,
                              VT_LPSTR,
                              VT_LPWSTR,
                              0x7FF,
                              VT_BYREF | VT_I4,
                              VT_ARRAY | VT_BSTR,
                              VT_VECTOR | VT_I2};

// The node pointers are borrowed from the type builder and kept in order of creation. They are
// used again after later types have been added, so nodes must keep their addresses.
struct Builder {
  FuzzedDataProvider& in;
  TypeBuilder& tb;
  std::vector<TypeNode*> nodes;

  std::string Name() { return in.ConsumeRandomLengthString(24); }

  // Wrapping stops at depth 3, where the pointer and array cases fall through to a plain value.
  // The deepest result has three wrappers, such as PtrTo(SafeArrayOf(CArrayOf(VT_I4))). Without
  // the limit, long input could drive the recursion very deep.
  TypeDesc Type(int depth = 0) {
    switch (in.ConsumeIntegralInRange(0, 5)) {
      case 1:
        // An alias made as the first type asks for its target before any node is stored. With an
        // empty list, size() - 1 would wrap round to a huge index.
        if (!nodes.empty())
          return nodes[in.ConsumeIntegralInRange<std::size_t>(0, nodes.size() - 1)]->Ref();
        break;
      case 2:
        if (depth < 3) return PtrTo(Type(depth + 1));
        break;
      case 3:
        if (depth < 3) return SafeArrayOf(Type(depth + 1));
        break;
      case 4:
        if (depth < 3) return CArrayOf(Type(depth + 1));
        break;
      default:
        break;
    }
    return VtType(in.PickValueInArray(kVts));
  }

  // Members are added whatever kind of type the node is, so a record can get functions and an
  // enumeration can get variables. The loop also ends when the input runs out, which keeps short
  // inputs from producing long runs of identical members.
  void Members(TypeNode& node) {
    const int count = in.ConsumeIntegralInRange(0, 6);
    for (int m = 0; m < count && in.remaining_bytes() > 0; ++m) {
      // Twelve possible ids for up to six members make duplicates common, and the range reaches
      // below zero on purpose.
      const MemberId memid = in.ConsumeIntegralInRange<MemberId>(-3, 8);
      switch (in.ConsumeIntegralInRange(0, 6)) {
        case 0:
          node.Variable(Name(), memid, Type(), in.ConsumeIntegral<std::uint16_t>());
          if (in.ConsumeBool()) node.VarKind(in.ConsumeIntegralInRange(0, 4));
          break;
        case 1:
          node.Constant(Name(), in.ConsumeBool() ? kMemberIdNil : memid);
          break;
        // Five of the seven drawn values, 2 to 6, land here, so functions are the favoured member.
        default: {
          // Besides the four real invoke kinds there is none at all (0), two combined (3 is
          // INVOKE_FUNC with INVOKE_PROPERTYGET) and a bit beyond them (16).
          static const int kInvokes[] = {
              INVOKE_FUNC, INVOKE_PROPERTYGET, INVOKE_PROPERTYPUT, INVOKE_PROPERTYPUTREF, 0, 3, 16};
          node.Function(Name(), memid, in.PickValueInArray(kInvokes), Type());
          const int params = in.ConsumeIntegralInRange(0, 4);
          for (int p = 0; p < params; ++p)
            node.Param(in.ConsumeBool() ? Name() : std::string(), Type(),
                       in.ConsumeIntegral<std::uint16_t>());
          // There are at most four parameters, so -1 and 5 can never be a true count of optional
          // ones, and smaller values may still exceed the number just added.
          if (in.ConsumeBool()) node.Optional(in.ConsumeIntegralInRange<std::int16_t>(-1, 5));
          if (in.ConsumeBool()) node.FuncFlags(in.ConsumeIntegral<std::uint16_t>());
          if (in.ConsumeBool()) node.FuncKind(in.ConsumeIntegralInRange(0, 5));
          break;
        }
      }
      if (in.ConsumeBool()) node.Doc(in.ConsumeRandomLengthString(64));
    }
  }

  // Returns the coclass to register: the last one made in the loop, or a fresh one if the loop
  // made none. Types come first, then alias targets, then the implemented interfaces, because the
  // later steps pick from the finished node list.
  TypeNode* Build() {
    TypeNode* coclass = nullptr;
    const int types = in.ConsumeIntegralInRange(1, 8);
    for (int t = 0; t < types && in.remaining_bytes() > 0; ++t) {
      TypeNode* node = nullptr;
      switch (in.ConsumeIntegralInRange(0, 7)) {
        case 0:
        case 1:
          node = &tb.Dispatch(Name());
          break;
        case 2:
          node = &tb.Interface(Name());
          break;
        case 3:
          node = &tb.Enum(Name());
          break;
        case 4:
          node = &tb.Record(Name());
          break;
        case 5:
          node = &tb.Alias(Name(), Type());
          break;
        case 6:
          node = &(in.ConsumeBool()   ? tb.FontDisp()
                   : in.ConsumeBool() ? tb.PictureDisp()
                                      : tb.OleColor());
          break;
        default:
          node = &tb.CoClass(Name());
          coclass = node;
          break;
      }
      // Stored before its members are made, so a member's type can refer to the type that holds
      // it. An alias target drawn above can only be an earlier type; the pass after this loop adds
      // the forward and circular ones.
      nodes.push_back(node);
      if (in.ConsumeBool()) Members(*node);
      if (in.ConsumeBool()) node->TypeDoc(in.ConsumeRandomLengthString(32));
    }
    // Aliases made to stand for later types, themselves or one another.
    for (TypeNode* node : nodes)
      if (in.ConsumeIntegralInRange(0, 3) == 0) node->AliasTarget(Type());
    // This fallback is not put into the node list, so it cannot implement itself, while a coclass
    // made in the loop can.
    if (!coclass) coclass = &tb.CoClass("Control");
    const int impls = in.ConsumeIntegralInRange(0, 4);
    // The node list is still empty when the input ended before the first type, hence the check.
    for (int i = 0; i < impls && !nodes.empty(); ++i)
      coclass->Implements(*nodes[in.ConsumeIntegralInRange<std::size_t>(0, nodes.size() - 1)],
                          in.ConsumeIntegralInRange(0, 15));
    return coclass;
  }
};

// The platform and the type builder are declared outside the inner scopes, so they outlive the
// dialog and its window. The count of references at the end is only meaningful once both of those
// are destroyed.
void Run(FuzzedDataProvider& in) {
  HeadlessPlatform p;
  TypeBuilder tb("FuzzLib", "fuzzed library");
  {
    Builder builder{in, tb, {}};
    TypeNode* coclass = builder.Build();
    ControlNode& control = tb.RegisterControl(p.controls, kClsid, "Fuzzed Control", *coclass);
    control.providesClassInfo = in.ConsumeIntegralInRange(0, 7) != 0;
    if (in.ConsumeBool())
      tb.FailOn(static_cast<TypeCall>(in.ConsumeIntegralInRange(0, kTypeCallCount - 1)),
                in.ConsumeIntegralInRange(1, 12), in.ConsumeBool() ? kFail : kOk);
  }
  // A display name and a Control key are what get the class into the tree; without them the check
  // for a first item below would trap on every input.
  const std::string key = std::string("CLSID\\") + kClsid;
  p.registry.SetDefault(RegistryRoot::ClassesRoot, key, "Fuzzed Control");
  p.registry.CreateKey(RegistryRoot::ClassesRoot, key + "\\Control");
  p.registry.SetDefault(RegistryRoot::ClassesRoot, key + "\\InprocServer32", "C:\\f.ocx");

  {
    WizardDialog dlg(p.platform);
    auto window = p.ui.Open(dlg);
    TreeItem item = window->TreeFirstRoot(IDC_CATALOGUE);
    if (item == 0) __builtin_trap();
    window->SelectTreeItem(IDC_CATALOGUE, item);
    window->Click(IDC_NEXT);
    // A library that does not load is an accepted outcome. The remaining steps are skipped, but
    // the reference check after the scope still applies.
    if (dlg.CurrentDocument().Loaded()) {
      window->Type(IDC_COMPONENT_NAME, "控件");
      window->Click(IDC_NEXT);
      for (int kind = 0; kind < window->ComboCount(IDC_MEMBER_KIND); ++kind) {
        window->SelectCombo(IDC_MEMBER_KIND, kind);
        for (int i = 0; i < window->ListCount(IDC_MEMBER_LIST); ++i) {
          window->SelectListItem(IDC_MEMBER_LIST, i);
          window->Type(IDC_MEMBER_NAME, "名" + std::to_string(i));
          // Skipped before anything is queued, so no handler is set up for a dialog that will not
          // open.
          if (!window->IsControlEnabled(IDC_ITEM_INFO)) continue;
          // The parameter or constant dialog: every item named, then OK.
          p.ui.QueueModal([](HeadlessWindow& info) {
            for (int t = 0; t < info.ListCount(IDC_INFO_LIST); ++t) {
              info.SelectListItem(IDC_INFO_LIST, t);
              info.Type(IDC_INFO_NAME, "项" + std::to_string(t));
              if (info.IsControlVisible(IDC_INFO_DESCRIPTION))
                info.Type(IDC_INFO_DESCRIPTION, "说明");
            }
            info.Click(IDC_INFO_OK);
          });
          window->Click(IDC_ITEM_INFO);
        }
        if (window->IsControlEnabled(IDC_SELECT_NONE) && in.ConsumeBool())
          window->Click(IDC_SELECT_NONE);
      }
      // The file name is queued first because saving asks for it during the call. Saving may also
      // fail, so loading is tried only if the file exists.
      p.ui.QueueFile(std::string("C:\\out\\fuzz.opk"));
      dlg.SavePackage();
      // Read back through the loader again.
      if (p.files.Has("C:\\out\\fuzz.opk")) {
        p.ui.QueueFile(std::string("C:\\out\\fuzz.opk"));
        dlg.LoadPackage();
      }
    }
  }
  // The wizard is gone: everything it was handed is given back, once.
  if (tb.Outstanding() != 0 || tb.Misuses() != 0) {
    std::fprintf(stderr, "%s\n", tb.Report().c_str());
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  Run(in);
  return 0;
}
