/*
 * Serves an in-memory type library, its types and its controls to tests, with reference counting
 * and failures that can be scheduled. TypeBuilder creates one shared BuilderCore, which owns the
 * library object and the type and control nodes; the fluent TypeNode calls fill in member lists
 * that the TypeInfo methods later read back. Port queries first pass through BuilderCore::Fails,
 * which counts the call and may cut it short. AddRef and Release go through the core as well, and
 * an object with references holds a shared pointer to the core, so it can outlive the builder.
 * Factories registered with HeadlessControls hold only weak pointers to it.
 */
#include "fakes/type_builder.h"

#include <cstdio>
#include <utility>

namespace ocx {

namespace {

// One scheduled result: the occurrence is compared with the running count for that kind of call,
// the first call being 1.
struct Failure {
  TypeCall call;
  int occurrence;
  HResult hr;
};

// The library object lives inside BuilderCore by value. Its methods that use the core are defined
// further down, because BuilderCore is still an incomplete type here.
class LibraryNode : public TypeLib {
 public:
  explicit LibraryNode(BuilderCore& core) : core_(core) {}
  void AddRef() override;
  void Release() override;
  HResult GetDocumentation(MemberId memid, std::string* name, std::string* docString,
                           std::string* helpFile) override;

  std::string name;
  std::string doc;
  std::string helpFile;
  int refs = 0;

 private:
  BuilderCore& core_;
  // Set only while refs is above zero. It points back at the core that contains this object, a
  // deliberate cycle that the last Release breaks.
  std::shared_ptr<BuilderCore> keepAlive_;
};

// Callers may pass null for any string they do not want.
void Put(std::string* out, const std::string& value) {
  if (out) *out = value;
}

}  // namespace

// State shared by the builder and everything it hands out. It has to be owned by a shared_ptr,
// since Acquire calls shared_from_this.
struct BuilderCore : std::enable_shared_from_this<BuilderCore> {
  // Only the reference is stored at this point, so passing the core before its other fields are
  // built is fine.
  LibraryNode library{*this};
  // Nodes are held by pointer, so the references returned by the builder and the raw pointers kept
  // in byHref, font and classInfo stay valid as more are added.
  std::deque<std::unique_ptr<TypeNode>> nodes;
  std::deque<std::unique_ptr<ControlNode>> controls;
  std::unordered_map<HRefType, TypeNode*> byHref;
  std::array<int, kTypeCallCount> calls{};
  std::vector<Failure> failures;
  int misuses = 0;
  TypeNode* font = nullptr;
  TypeNode* picture = nullptr;
  TypeNode* oleColor = nullptr;

  // Calls that hand out an object or a text, where a scheduled success code can mean "succeeded,
  // but gave nothing". For the other kinds Fails ignores such an entry and the call answers
  // normally.
  static bool YieldsNothing(TypeCall call) {
    return call == TypeCall::kGetRefTypeInfo || call == TypeCall::kGetClassInfo ||
           call == TypeCall::kGetContainingTypeLib || call == TypeCall::kGetShortUserType ||
           call == TypeCall::kCreateControl || call == TypeCall::kRegisteredClassInfo;
  }

  // Counts the call; true (with the code to return) when it is to fail.
  bool Fails(TypeCall call, HResult* hr) {
    // Counted before anything is looked up, so calls that end in an error count too. With an entry
    // for occurrence 2, the first call passes, the second is stopped and the third passes again.
    int n = ++calls[static_cast<std::size_t>(call)];
    for (const Failure& f : failures) {
      // The first matching entry in the order added wins. A success code on a call outside
      // YieldsNothing does not match, so a later entry for the same occurrence can still apply.
      if (f.call == call && f.occurrence == n && (Failed(f.hr) || YieldsNothing(call))) {
        *hr = f.hr;
        // True does not imply a failure code: hr may be a success, and the caller must then return
        // without a result.
        return true;
      }
    }
    return false;
  }

  TypeNode& Add(int typekind, const std::string& name, Guid guid) {
    const std::uint32_t index = static_cast<std::uint32_t>(nodes.size());
    // A made-up guid carries the node's index in data1, which keeps the nodes of one library
    // apart. The third node, index 2, gets data1 0x7E570002; data4[7] repeats just the low byte.
    if (guid.IsZero()) {
      guid.data1 = 0x7E570000u + index;
      guid.data2 = 0x7E57;
      guid.data3 = 0x4000;
      guid.data4[0] = 0x80;
      guid.data4[7] = static_cast<std::uint8_t>(index);
    }
    // As in a real library, the first type is reference 0.
    const HRefType href = index * 4;
    // The TypeNode constructor is private and open to BuilderCore as a friend, which
    // std::make_unique would not be; hence the plain new.
    nodes.push_back(std::unique_ptr<TypeNode>(new TypeNode(*this, name, typekind, guid, href)));
    byHref[href] = nodes.back().get();
    return *nodes.back();
  }

  void Acquire(int* refs, std::shared_ptr<BuilderCore>* keepAlive) {
    // Only the step from 0 to 1 takes hold of the core; further references just raise the count.
    if ((*refs)++ == 0) *keepAlive = shared_from_this();
  }
  // The last reference may end the core and the object with it: nothing is
  // touched after the holder goes.
  void Drop(int* refs, std::shared_ptr<BuilderCore>* keepAlive) {
    // An unmatched release is recorded and the count stays at zero, so it cannot cancel out
    // another object's leak in Outstanding.
    if (*refs <= 0) {
      ++misuses;
      return;
    }
    // Moving the pointer into a local empties the member first. The core is then destroyed, if
    // this was its last owner, when the local goes out of scope, and not while the member inside
    // it is still being changed.
    if (--*refs == 0) std::shared_ptr<BuilderCore> last = std::move(*keepAlive);
  }
};

namespace {

void LibraryNode::AddRef() {
  core_.Acquire(&refs, &keepAlive_);
}
void LibraryNode::Release() {
  core_.Drop(&refs, &keepAlive_);
}

HResult LibraryNode::GetDocumentation(MemberId memid, std::string* outName, std::string* outDoc,
                                      std::string* outHelp) {
  HResult hr = kOk;
  // A scheduled failure comes before any argument check and leaves the outputs untouched.
  if (core_.Fails(TypeCall::kLibGetDocumentation, &hr)) return hr;
  if (memid == kMemberIdNil) {
    Put(outName, name);
    Put(outDoc, doc);
    Put(outHelp, helpFile);
    return kOk;
  }
  // Here memid is the position of a type in the library, in order of creation: 0 is the first node
  // added. This is not its hrefType, which is four times as large.
  if (memid < 0 || static_cast<std::size_t>(memid) >= core_.nodes.size()) return kElementNotFound;
  // Delegating also counts as a kGetDocumentation call on the node, so a failure scheduled for
  // that kind can surface through the library.
  return core_.nodes[static_cast<std::size_t>(memid)]->GetDocumentation(kMemberIdNil, outName,
                                                                        outDoc, outHelp);
}

}  // namespace

const char* TypeCallName(TypeCall call) {
  // Indexed by the value of TypeCall, so the order must follow the enum exactly; a new kind needs
  // its name at the same position.
  static const char* const kNames[] = {"GetTypeAttr",          "GetFuncDesc",
                                       "GetVarDesc",           "GetNames",
                                       "GetDocumentation",     "GetImplTypeFlags",
                                       "GetRefTypeOfImplType", "GetRefTypeInfo",
                                       "GetContainingTypeLib", "TypeLib::GetDocumentation",
                                       "GetShortUserType",     "GetClassInfo",
                                       "CreateControl",        "RegisteredClassInfo"};
  int i = static_cast<int>(call);
  // kCount and values outside the enum give "?" instead of reading past the table.
  return i >= 0 && i < kTypeCallCount ? kNames[i] : "?";
}

TypeDesc VtType(std::uint16_t vt) {
  TypeDesc d;
  d.vt = vt;
  return d;
}

// The three shapes below differ only in the outer vt. They nest, so PtrTo(SafeArrayOf(x))
// describes a pointer to a safe array of x.
static TypeDesc Wrap(std::uint16_t vt, const TypeDesc& inner) {
  return TypeDesc::Around(vt, inner);
}
TypeDesc PtrTo(const TypeDesc& inner) {
  return Wrap(VT_PTR, inner);
}
TypeDesc SafeArrayOf(const TypeDesc& inner) {
  return Wrap(VT_SAFEARRAY, inner);
}
TypeDesc CArrayOf(const TypeDesc& inner) {
  return Wrap(VT_CARRAY, inner);
}

// --- TypeNode: building ---

TypeNode::TypeNode(BuilderCore& core, std::string name, int typekind, Guid guid, HRefType href)
    : core_(core), name_(std::move(name)), href_(href) {
  attr_.guid = guid;
  attr_.typekind = typekind;
}

// Carries the library-wide reference number, which GetRefTypeInfo on any node of the same builder
// resolves back to this node.
TypeDesc TypeNode::Ref() const {
  TypeDesc d;
  d.vt = VT_USERDEFINED;
  d.hrefType = href_;
  return d;
}

TypeNode& TypeNode::Function(const std::string& name, MemberId memid, int invkind,
                             const TypeDesc& result) {
  FunctionEntry f;
  f.desc.memid = memid;
  f.desc.invkind = invkind;
  f.desc.elemdescFunc.tdesc = result;
  // The member's own name must stay at position 0: Param appends after it, and GetDocumentation
  // reads names[0] as the member name.
  f.names.push_back(name);
  functions_.push_back(std::move(f));
  lastIsVar_ = false;
  // The new member is missing from byMemid_, so the next lookup by id has to rebuild the map.
  indexed_ = false;
  return *this;
}

TypeNode& TypeNode::PropPut(const std::string& name, MemberId memid, const TypeDesc& type) {
  // The value is passed as one unnamed [in] parameter, and the function itself returns VT_VOID.
  return Function(name, memid, INVOKE_PROPERTYPUT, VtType(VT_VOID)).Param("", type, kParamFlagIn);
}

TypeNode& TypeNode::PropPutRef(const std::string& name, MemberId memid, const TypeDesc& type) {
  return Function(name, memid, INVOKE_PROPERTYPUTREF, VtType(VT_VOID))
      .Param("", type, kParamFlagIn);
}

// The returned reference points into functions_ and holds only until the next function is added.
TypeNode::FunctionEntry& TypeNode::LastFunction() {
  if (functions_.empty()) Method("", 0);  // a builder misuse; keeps going with a blank member
  return functions_.back();
}

TypeNode& TypeNode::Param(const std::string& name, const TypeDesc& type, std::uint16_t flags) {
  FunctionEntry& f = LastFunction();
  ElemDesc e;
  e.tdesc = type;
  e.paramFlags = flags;
  f.desc.params.push_back(e);
  // cParams is kept in step with the vector, as readers of the descriptor take the count from it.
  f.desc.cParams = static_cast<std::int16_t>(f.desc.params.size());
  f.names.push_back(name);
  return *this;
}

TypeNode& TypeNode::DefaultValue(const Variant& value) {
  FunctionEntry& f = LastFunction();
  // Without a parameter there is nothing to attach the value to, and the call has no effect.
  if (!f.desc.params.empty()) {
    ElemDesc& e = f.desc.params.back();
    // The optional flag goes along with the default, and flags already given to Param are kept.
    e.paramFlags |= kParamFlagHasDefault | kParamFlagOpt;
    e.defaultValue = value;
  }
  return *this;
}

TypeNode& TypeNode::Returns(const TypeDesc& type) {
  // Replaces the VT_VOID that Method starts with.
  LastFunction().desc.elemdescFunc.tdesc = type;
  return *this;
}

TypeNode& TypeNode::Optional(std::int16_t cParamsOpt) {
  LastFunction().desc.cParamsOpt = cParamsOpt;
  return *this;
}

TypeNode& TypeNode::FuncFlags(std::uint16_t flags) {
  LastFunction().desc.wFuncFlags = flags;
  return *this;
}

TypeNode& TypeNode::FuncKind(int funckind) {
  LastFunction().desc.funckind = funckind;
  return *this;
}

TypeNode& TypeNode::Variable(const std::string& name, MemberId memid, const TypeDesc& type,
                             std::uint16_t varFlags) {
  Var v;
  v.desc.memid = memid;
  v.desc.elemdescVar.tdesc = type;
  v.desc.wVarFlags = varFlags;
  v.desc.varkind = VAR_DISPATCH;
  v.name = name;
  vars_.push_back(std::move(v));
  lastIsVar_ = true;
  indexed_ = false;
  return *this;
}

TypeNode& TypeNode::VarKind(int varkind) {
  // Changes the last variable, even if a function was added after it.
  if (!vars_.empty()) vars_.back().desc.varkind = varkind;
  return *this;
}

TypeNode& TypeNode::Constant(const std::string& name, MemberId memid) {
  // The number of variables so far serves as the offset: the first constant gets 0x40000000 and
  // the second 0x40000001. Variables with explicit ids are counted too.
  if (memid == kMemberIdNil) memid = 0x40000000 + static_cast<MemberId>(vars_.size());
  Variable(name, memid, VtType(VT_I4));
  // Variable has just set VAR_DISPATCH, so the kind is overwritten afterwards.
  vars_.back().desc.varkind = VAR_CONST;
  return *this;
}

TypeNode& TypeNode::Doc(const std::string& text) {
  // lastIsVar_ tells which of the two lists received the latest member; the text goes to that
  // list's last entry.
  if (lastIsVar_ && !vars_.empty())
    vars_.back().doc = text;
  else if (!functions_.empty())
    functions_.back().doc = text;
  return *this;
}

TypeNode& TypeNode::TypeDoc(const std::string& text, const std::string& helpFile) {
  doc_ = text;
  helpFile_ = helpFile;
  return *this;
}

TypeNode& TypeNode::Implements(const TypeNode& iface, int implFlags) {
  // Only the reference number is stored, so the interface should come from the same builder for
  // GetRefTypeInfo to find it.
  impls_.push_back({iface.href_, implFlags});
  return *this;
}

// Builds the lookup by member id lazily, on the first query after a member was added. Editing a
// member needs no rebuild, since the map stores positions and not contents.
void TypeNode::Index() {
  if (indexed_) return;
  byMemid_.clear();
  // emplace keeps the first entry for an id. A PropGet and a PropPut sharing id 2 therefore
  // resolve to whichever was added first, and a function wins over a variable with the same id.
  for (std::size_t i = 0; i < functions_.size(); ++i)
    byMemid_.emplace(functions_[i].desc.memid, std::make_pair(false, i));
  for (std::size_t i = 0; i < vars_.size(); ++i)
    byMemid_.emplace(vars_[i].desc.memid, std::make_pair(true, i));
  indexed_ = true;
}

// --- TypeNode: the port ---

void TypeNode::AddRef() {
  core_.Acquire(&refs, &keepAlive_);
}
void TypeNode::Release() {
  core_.Drop(&refs, &keepAlive_);
}

HResult TypeNode::GetTypeAttr(TypeAttr* attr) {
  HResult hr = kOk;
  if (core_.Fails(TypeCall::kGetTypeAttr, &hr)) return hr;
  *attr = attr_;
  // The counts are taken from the lists at each call, so members added after an earlier query are
  // included.
  attr->cFuncs = static_cast<std::uint16_t>(functions_.size());
  attr->cVars = static_cast<std::uint16_t>(vars_.size());
  attr->cImplTypes = static_cast<std::uint16_t>(impls_.size());
  return kOk;
}

HResult TypeNode::GetFuncDesc(unsigned index, FuncDesc* desc) {
  HResult hr = kOk;
  if (core_.Fails(TypeCall::kGetFuncDesc, &hr)) return hr;
  if (index >= functions_.size()) return kElementNotFound;
  *desc = functions_[index].desc;
  return kOk;
}

HResult TypeNode::GetVarDesc(unsigned index, VarDesc* desc) {
  HResult hr = kOk;
  if (core_.Fails(TypeCall::kGetVarDesc, &hr)) return hr;
  if (index >= vars_.size()) return kElementNotFound;
  *desc = vars_[index].desc;
  return kOk;
}

HResult TypeNode::GetNames(MemberId memid, unsigned maxNames, std::vector<std::string>* names) {
  HResult hr = kOk;
  if (core_.Fails(TypeCall::kGetNames, &hr)) return hr;
  Index();
  auto it = byMemid_.find(memid);
  if (it == byMemid_.end()) return kElementNotFound;
  // The result has exactly maxNames entries, padded with empty strings. For Reset with one
  // parameter "hard" and maxNames 3 it is "Reset", "hard", "".
  names->assign(maxNames, std::string());
  if (it->second.first) {
    if (maxNames > 0) (*names)[0] = vars_[it->second.second].name;
  } else {
    const std::vector<std::string>& all = functions_[it->second.second].names;
    for (std::size_t i = 0; i < all.size() && i < maxNames; ++i) (*names)[i] = all[i];
  }
  return kOk;
}

HResult TypeNode::GetDocumentation(MemberId memid, std::string* name, std::string* docString,
                                   std::string* helpFile) {
  HResult hr = kOk;
  if (core_.Fails(TypeCall::kGetDocumentation, &hr)) return hr;
  if (memid == kMemberIdNil) {
    Put(name, name_);
    Put(docString, doc_);
    Put(helpFile, helpFile_);
    return kOk;
  }
  Index();
  auto it = byMemid_.find(memid);
  if (it == byMemid_.end()) return kElementNotFound;
  if (it->second.first) {
    Put(name, vars_[it->second.second].name);
    Put(docString, vars_[it->second.second].doc);
  } else {
    // names[0] exists for every entry, because Function pushes it before storing the entry.
    Put(name, functions_[it->second.second].names[0]);
    Put(docString, functions_[it->second.second].doc);
  }
  // Members have no help file of their own; the type's is given only for kMemberIdNil.
  Put(helpFile, "");
  return kOk;
}

HResult TypeNode::GetImplTypeFlags(unsigned index, int* flags) {
  HResult hr = kOk;
  if (core_.Fails(TypeCall::kGetImplTypeFlags, &hr)) return hr;
  if (index >= impls_.size()) return kElementNotFound;
  *flags = impls_[index].flags;
  return kOk;
}

HResult TypeNode::GetRefTypeOfImplType(unsigned index, HRefType* ref) {
  HResult hr = kOk;
  if (core_.Fails(TypeCall::kGetRefTypeOfImplType, &hr)) return hr;
  if (index >= impls_.size()) return kElementNotFound;
  *ref = impls_[index].href;
  return kOk;
}

HResult TypeNode::GetRefTypeInfo(HRefType ref, TypeInfoPtr* out) {
  HResult hr = kOk;
  if (core_.Fails(TypeCall::kGetRefTypeInfo, &hr)) {
    // The scheduled code may be a success, so the output is emptied to let the caller see success
    // with no object.
    out->Reset();
    return hr;
  }
  // The map belongs to the core, so any node resolves references to any other, whichever one the
  // reference was read from.
  auto it = core_.byHref.find(ref);
  if (it == core_.byHref.end()) return kElementNotFound;
  *out = TypeInfoPtr::Share(it->second);
  return kOk;
}

HResult TypeNode::GetContainingTypeLib(TypeLibPtr* out) {
  HResult hr = kOk;
  if (core_.Fails(TypeCall::kGetContainingTypeLib, &hr)) {
    out->Reset();
    return hr;
  }
  *out = TypeLibPtr::Share(&core_.library);
  return kOk;
}

// --- ControlNode ---

void ControlNode::AddRef() {
  core_.Acquire(&refs, &keepAlive_);
}
void ControlNode::Release() {
  core_.Drop(&refs, &keepAlive_);
}

HResult ControlNode::GetShortUserType(std::string* text, bool* hasText) {
  HResult hr = kOk;
  // Cleared up front, so each early return below leaves no text behind.
  text->clear();
  *hasText = false;
  if (core_.Fails(TypeCall::kGetShortUserType, &hr)) return hr;
  // Compared with kOk and not tested with Failed, so that a success code other than kOk also comes
  // back without text.
  if (userTypeResult != kOk) return userTypeResult;
  *text = userType;
  *hasText = true;
  return kOk;
}

HResult ControlNode::ProvideClassInfo(TypeInfoPtr* out) {
  HResult hr = kOk;
  // A scheduled result takes precedence over providesClassInfo.
  if (core_.Fails(TypeCall::kGetClassInfo, &hr)) {
    out->Reset();
    return hr;
  }
  if (!providesClassInfo) return kNoInterface;
  *out = TypeInfoPtr::Share(classInfo);
  return kOk;
}

// --- TypeBuilder ---

TypeBuilder::TypeBuilder(const std::string& libName, const std::string& libDoc,
                         const std::string& libHelpFile)
    : core_(std::make_shared<BuilderCore>()) {
  SetLibrary(libName, libDoc, libHelpFile);
}

TypeBuilder::~TypeBuilder() = default;

void TypeBuilder::SetLibrary(const std::string& name, const std::string& doc,
                             const std::string& helpFile) {
  // May be called again at any time; later GetDocumentation calls see the new strings.
  core_->library.name = name;
  core_->library.doc = doc;
  core_->library.helpFile = helpFile;
}

TypeNode& TypeBuilder::Node(int typekind, const std::string& name, const Guid& guid) {
  return core_->Add(typekind, name, guid);
}
TypeNode& TypeBuilder::Dispatch(const std::string& name, const Guid& guid) {
  return Node(TKIND_DISPATCH, name, guid);
}
TypeNode& TypeBuilder::Interface(const std::string& name, const Guid& guid) {
  return Node(TKIND_INTERFACE, name, guid);
}
TypeNode& TypeBuilder::Enum(const std::string& name) {
  return Node(TKIND_ENUM, name, Guid());
}
TypeNode& TypeBuilder::Record(const std::string& name) {
  return Node(TKIND_RECORD, name, Guid());
}
TypeNode& TypeBuilder::CoClass(const std::string& name, const Guid& guid) {
  return Node(TKIND_COCLASS, name, guid);
}

TypeNode& TypeBuilder::Alias(const std::string& name, const TypeDesc& target, const Guid& guid) {
  TypeNode& node = Node(TKIND_ALIAS, name, guid);
  // TypeBuilder is a friend of TypeNode and sets the target directly in its attributes.
  node.attr_.tdescAlias = target;
  return node;
}

TypeNode& TypeBuilder::FontDisp() {
  // Created on first request, so the node takes the next index and reference number at that moment
  // and shifts those of types added later.
  if (!core_->font) core_->font = &Dispatch("Font", kIidIFontDisp);
  return *core_->font;
}
TypeNode& TypeBuilder::PictureDisp() {
  if (!core_->picture) core_->picture = &Dispatch("Picture", kIidIPictureDisp);
  return *core_->picture;
}
TypeNode& TypeBuilder::OleColor() {
  if (!core_->oleColor) core_->oleColor = &Alias("OLE_COLOR", VtType(VT_UI4), kGuidOleColor);
  return *core_->oleColor;
}

ControlNode& TypeBuilder::RegisterControl(HeadlessControls& controls, const Guid& clsid,
                                          const std::string& userType, TypeNode& coclass) {
  core_->controls.push_back(std::unique_ptr<ControlNode>(new ControlNode(*core_)));
  ControlNode* control = core_->controls.back().get();
  control->userType = userType;
  // A plain pointer without a counted reference: the coclass has to belong to this builder, whose
  // core keeps it alive.
  control->classInfo = &coclass;
  controls.controlKeys.insert(GuidToString(clsid));
  // The factory is stored in controls, and a strong pointer there would keep the core alive for as
  // long as that object exists.
  std::weak_ptr<BuilderCore> weak = core_;
  controls.Add(clsid, [weak, control](RefPtr<ControlObject>* out) -> HResult {
    // The locked pointer holds the core, and with it the raw control pointer, for the whole call.
    // Locking still succeeds after the builder is destroyed if some object has references left.
    std::shared_ptr<BuilderCore> core = weak.lock();
    if (!core) return kRegDbEClassNotReg;  // the builder is gone: not registered
    HResult hr = kOk;
    // Returns without writing to out, also when the scheduled code is a success.
    if (core->Fails(TypeCall::kCreateControl, &hr)) return hr;
    if (Failed(control->createResult)) return control->createResult;
    // Counts only creations that hand out the control, unlike Calls(kCreateControl), which
    // includes the failed ones.
    ++control->creations;
    *out = RefPtr<ControlObject>::Share(control);
    return kOk;
  });
  return *control;
}

void TypeBuilder::RegisterClassInfo(HeadlessControls& controls, const Guid& clsid,
                                    TypeNode& coclass) {
  // Same scheme as in RegisterControl: the node pointer is used only while the locked core keeps
  // it alive.
  std::weak_ptr<BuilderCore> weak = core_;
  TypeNode* node = &coclass;
  controls.AddClassInfo(clsid, [weak, node](TypeInfoPtr* out) -> HResult {
    std::shared_ptr<BuilderCore> core = weak.lock();
    if (!core) return kRegDbEClassNotReg;
    HResult hr = kOk;
    if (core->Fails(TypeCall::kRegisteredClassInfo, &hr)) {
      out->Reset();
      return hr;
    }
    *out = TypeInfoPtr::Share(node);
    return kOk;
  });
}

ControlNode& TypeBuilder::RegisterControl(HeadlessControls& controls, const std::string& clsid,
                                          const std::string& userType, TypeNode& coclass) {
  Guid guid;
  GuidFromString(clsid, &guid);
  return RegisterControl(controls, guid, userType, coclass);
}

void TypeBuilder::FailOn(TypeCall call, int occurrence, HResult hr) {
  // An occurrence that the counter has already passed does not fire until ResetCalls starts the
  // count again.
  core_->failures.push_back({call, occurrence, hr});
}
void TypeBuilder::ClearFailures() {
  core_->failures.clear();
}
int TypeBuilder::Calls(TypeCall call) const {
  return core_->calls[static_cast<std::size_t>(call)];
}
void TypeBuilder::ResetCalls() {
  // Scheduled failures stay in place, so an entry that has fired can fire again after a reset;
  // ClearFailures removes them.
  core_->calls.fill(0);
}

int TypeBuilder::Outstanding() const {
  // Sums the live counts of the library, the types and the controls, so zero means that every
  // reference taken was given back.
  int n = core_->library.refs;
  for (const auto& node : core_->nodes)
    n += node->refs;
  for (const auto& control : core_->controls) n += control->refs;
  return n;
}

int TypeBuilder::Misuses() const {
  return core_->misuses;
}

std::string TypeBuilder::Report() const {
  // Stays empty when nothing is held and no misuse was recorded. Otherwise each object still
  // referenced gets a line such as "Font: 2 refs".
  std::string out;
  char line[200];
  if (core_->library.refs) {
    std::snprintf(line, sizeof line, "library: %d refs\n", core_->library.refs);
    out += line;
  }
  for (const auto& n : core_->nodes) {
    if (n->refs) {
      std::snprintf(line, sizeof line, "%s: %d refs\n", n->name_.c_str(), n->refs);
      out += line;
    }
  }
  for (const auto& c : core_->controls) {
    if (c->refs) {
      std::snprintf(line, sizeof line, "control %s: %d refs\n", c->userType.c_str(), c->refs);
      out += line;
    }
  }
  if (core_->misuses) {
    std::snprintf(line, sizeof line, "%d releases without a reference\n", core_->misuses);
    out += line;
  }
  return out;
}

TypeLib& TypeBuilder::Library() {
  // Returned without taking a reference, so it does not show up in Outstanding and does not keep
  // the core alive.
  return core_->library;
}

}  // namespace ocx
