// Headless type information: a fluent builder of one type library with its
// dispatch interfaces, enumerations, aliases and coclasses, whose objects
// answer the TypeInfo / TypeLib / ControlObject ports and count every
// reference they hand out.
//
//   TypeBuilder tb("GaugeLib", "Gauge control library", "C:\\gauge.chm");
//   TypeNode& style = tb.Enum("GaugeStyle").Constant("gsRound").Constant("gsFlat");
//   TypeNode& gauge = tb.Dispatch("_DGauge");
//   gauge.Variable("Style", 1, style.Ref()).Doc("how it looks");
//   gauge.PropGet("Value", 2, VtType(VT_I4)).PropPut("Value", 2, VtType(VT_I4));
//   gauge.Method("Reset", 3).Param("hard", VtType(VT_BOOL));
//   TypeNode& events = tb.Dispatch("_DGaugeEvents");
//   events.Method("Changed", 1).Param("NewValue", VtType(VT_I4));
//   TypeNode& cls = tb.CoClass("Gauge")
//                       .Implements(gauge, kImplTypeDefault)
//                       .Implements(events, kImplTypeDefault | kImplTypeSource);
//   ControlNode& control = tb.RegisterControl(p.controls, clsid, "Gauge Control", cls);
//   control.createResult = kClassENotLicensed;     // or: userTypeResult, providesClassInfo
//   tb.RegisterClassInfo(p.controls, clsid, cls);  // what its registered library gives
//   p.controls.SetUserType(clsid, "Gauge");        // its registered name
//   tb.FailOn(TypeCall::kGetFuncDesc, 2);   // the second GetFuncDesc anywhere fails
//   ... load ...
//   EXPECT_EQ(tb.Outstanding(), 0);
//
// Member-editing calls (Param, Returns, Optional, FuncFlags, FuncKind, Doc,
// DefaultValue) apply to the member added last. References to nodes stay
// valid as long as the builder; objects still referenced outlive it.
// A reference `hrefType` is the same for the whole library, as in a real
// type library's internal references.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "fakes/headless_ports.h"
#include "platform/type_info_port.h"

namespace ocx {

// Calls that can be counted and made to fail.
enum class TypeCall : int {
  kGetTypeAttr,
  kGetFuncDesc,
  kGetVarDesc,
  kGetNames,
  kGetDocumentation,
  kGetImplTypeFlags,
  kGetRefTypeOfImplType,
  kGetRefTypeInfo,
  kGetContainingTypeLib,
  kLibGetDocumentation,
  kGetShortUserType,
  kGetClassInfo,
  kCreateControl,
  kRegisteredClassInfo,
  kCount,
};
constexpr int kTypeCallCount = static_cast<int>(TypeCall::kCount);
const char* TypeCallName(TypeCall call);

// TYPEDESC shapes.
TypeDesc VtType(std::uint16_t vt);
TypeDesc PtrTo(const TypeDesc& inner);
TypeDesc SafeArrayOf(const TypeDesc& inner);
TypeDesc CArrayOf(const TypeDesc& inner);

// TYPE_E_ELEMENTNOTFOUND, for lookups of members that are not there.
constexpr HResult kElementNotFound = static_cast<HResult>(0x8002802Bu);

struct BuilderCore;

class TypeNode : public TypeInfo {
 public:
  // The VT_USERDEFINED type that refers to this node.
  TypeDesc Ref() const;
  HRefType Href() const { return href_; }
  const std::string& Name() const { return name_; }

  // Functions. `Method` is INVOKE_FUNC returning VT_VOID (change with Returns).
  TypeNode& Function(const std::string& name, MemberId memid, int invkind, const TypeDesc& result);
  TypeNode& Method(const std::string& name, MemberId memid) {
    return Function(name, memid, INVOKE_FUNC, VtType(VT_VOID));
  }
  TypeNode& PropGet(const std::string& name, MemberId memid, const TypeDesc& type) {
    return Function(name, memid, INVOKE_PROPERTYGET, type);
  }
  // A put or putref with its one value parameter (named "value").
  TypeNode& PropPut(const std::string& name, MemberId memid, const TypeDesc& type);
  TypeNode& PropPutRef(const std::string& name, MemberId memid, const TypeDesc& type);
  // An empty name leaves the parameter unnamed in GetNames.
  TypeNode& Param(const std::string& name, const TypeDesc& type, std::uint16_t paramFlags = 0);
  TypeNode& DefaultValue(const Variant& value);  // of the last parameter; sets HASDEFAULT
  TypeNode& Returns(const TypeDesc& type);
  TypeNode& Optional(std::int16_t cParamsOpt);  // -1: variable argument list
  TypeNode& FuncFlags(std::uint16_t flags);
  TypeNode& FuncKind(int funckind);

  // Variables: a VAR_DISPATCH property of a dispatch interface.
  TypeNode& Variable(const std::string& name, MemberId memid, const TypeDesc& type,
                     std::uint16_t varFlags = 0);
  TypeNode& VarKind(int varkind);
  // An enumeration constant (VAR_CONST, identifiers from 0x40000000 on when not given).
  TypeNode& Constant(const std::string& name, MemberId memid = kMemberIdNil);

  // The documentation string of the member added last.
  TypeNode& Doc(const std::string& text);
  // The type's own documentation string and help file.
  TypeNode& TypeDoc(const std::string& text, const std::string& helpFile = "");
  // Changes the type an alias stands for.
  TypeNode& AliasTarget(const TypeDesc& target) {
    attr_.tdescAlias = target;
    return *this;
  }
  // A coclass entry.
  TypeNode& Implements(const TypeNode& iface, int implFlags);
  // The type's TYPEFLAG_* bits (kTypeFlagControl for a coclass declared a control).
  TypeNode& TypeFlags(std::uint16_t flags) {
    attr_.wTypeFlags = flags;
    return *this;
  }

  // TypeInfo
  void AddRef() override;
  void Release() override;
  HResult GetTypeAttr(TypeAttr* attr) override;
  HResult GetFuncDesc(unsigned index, FuncDesc* desc) override;
  HResult GetVarDesc(unsigned index, VarDesc* desc) override;
  HResult GetNames(MemberId memid, unsigned maxNames, std::vector<std::string>* names) override;
  HResult GetDocumentation(MemberId memid, std::string* name, std::string* docString,
                           std::string* helpFile) override;
  HResult GetImplTypeFlags(unsigned index, int* flags) override;
  HResult GetRefTypeOfImplType(unsigned index, HRefType* ref) override;
  HResult GetRefTypeInfo(HRefType ref, TypeInfoPtr* out) override;
  HResult GetContainingTypeLib(TypeLibPtr* out) override;

  int refs = 0;

 private:
  friend class TypeBuilder;
  friend struct BuilderCore;
  TypeNode(BuilderCore& core, std::string name, int typekind, Guid guid, HRefType href);
  struct FunctionEntry {
    FuncDesc desc;
    std::vector<std::string> names;  // member, then parameters
    std::string doc;
  };
  struct Var {
    VarDesc desc;
    std::string name;
    std::string doc;
  };
  struct Impl {
    HRefType href;
    int flags;
  };
  FunctionEntry& LastFunction();
  void Index();
  const std::vector<std::string>* NamesOf(MemberId memid, const std::string** doc);

  BuilderCore& core_;
  std::shared_ptr<BuilderCore> keepAlive_;
  std::string name_;
  std::string doc_;
  std::string helpFile_;
  TypeAttr attr_;
  HRefType href_;
  std::vector<FunctionEntry> functions_;
  std::vector<Var> vars_;
  std::vector<Impl> impls_;
  bool lastIsVar_ = false;
  std::unordered_map<MemberId, std::pair<bool, std::size_t>> byMemid_;  // (isVar, index)
  bool indexed_ = false;
};

// One registered control instance: what GetShortUserType and ProvideClassInfo answer.
class ControlNode : public ControlObject {
 public:
  std::string userType;
  TypeNode* classInfo = nullptr;
  // GetShortUserType answers this code; a success other than kOk (kOleSUseReg)
  // or a failure comes without text.
  HResult userTypeResult = kOk;
  // False: the instance has no IProvideClassInfo (kNoInterface).
  bool providesClassInfo = true;
  // A failure makes CreateControl fail with it (kClassENotLicensed), no
  // object handed out.
  HResult createResult = kOk;
  int refs = 0;
  int creations = 0;

  void AddRef() override;
  void Release() override;
  HResult GetShortUserType(std::string* text, bool* hasText) override;
  HResult ProvideClassInfo(TypeInfoPtr* out) override;

 private:
  friend class TypeBuilder;
  friend struct BuilderCore;
  explicit ControlNode(BuilderCore& core) : core_(core) {}
  BuilderCore& core_;
  std::shared_ptr<BuilderCore> keepAlive_;
};

class TypeBuilder {
 public:
  explicit TypeBuilder(const std::string& libName = "TestLib", const std::string& libDoc = "",
                       const std::string& libHelpFile = "");
  ~TypeBuilder();
  TypeBuilder(const TypeBuilder&) = delete;
  TypeBuilder& operator=(const TypeBuilder&) = delete;

  void SetLibrary(const std::string& name, const std::string& doc, const std::string& helpFile);

  // A zero guid gets a made-up one of the library's own.
  TypeNode& Dispatch(const std::string& name, const Guid& guid = Guid());
  TypeNode& Interface(const std::string& name, const Guid& guid = Guid());  // TKIND_INTERFACE
  TypeNode& Enum(const std::string& name);
  TypeNode& Record(const std::string& name);
  TypeNode& Alias(const std::string& name, const TypeDesc& target, const Guid& guid = Guid());
  TypeNode& CoClass(const std::string& name, const Guid& guid = Guid());
  TypeNode& Node(int typekind, const std::string& name, const Guid& guid);
  // Stand-ins of the standard font and picture interfaces and of OLE_COLOR
  // (an alias of VT_UI4); made once each.
  TypeNode& FontDisp();
  TypeNode& PictureDisp();
  TypeNode& OleColor();

  // A control that HeadlessControls creates for `clsid`, its class key with
  // the Control subkey a registered control has (HeadlessControls::controlKeys).
  ControlNode& RegisterControl(HeadlessControls& controls, const Guid& clsid,
                               const std::string& userType, TypeNode& coclass);
  ControlNode& RegisterControl(HeadlessControls& controls, const std::string& clsid,
                               const std::string& userType, TypeNode& coclass);

  // What the registry holds for `clsid`: RegisteredClassInfo answers
  // `coclass` (a counted call, kRegisteredClassInfo, that FailOn can fail).
  // The registered name is set on HeadlessControls itself (SetUserType).
  void RegisterClassInfo(HeadlessControls& controls, const Guid& clsid, TypeNode& coclass);

  // The `occurrence`-th call (from 1, counted since the last ResetCalls) of
  // that kind fails with `hr`. A success code instead makes the call succeed
  // with nothing: no object (GetRefTypeInfo, GetClassInfo,
  // GetContainingTypeLib, CreateControl, RegisteredClassInfo) or no text (GetShortUserType); on
  // other calls a success code changes nothing.
  void FailOn(TypeCall call, int occurrence, HResult hr = kFail);
  void ClearFailures();
  int Calls(TypeCall call) const;
  void ResetCalls();

  // References handed out and not yet given back.
  int Outstanding() const;
  // Releases without a matching reference.
  int Misuses() const;
  // Which objects hold what, for failure messages.
  std::string Report() const;

  TypeLib& Library();

 private:
  std::shared_ptr<BuilderCore> core_;
};

}  // namespace ocx
