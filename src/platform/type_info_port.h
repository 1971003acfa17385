// The Automation type-information calls the wizard makes, with plain structs
// of our own. The Win32 adapter wraps a real ITypeInfo / ITypeLib; the
// headless one is built in tests. GetTypeAttr, GetFuncDesc and GetVarDesc
// copy the description into the caller's struct, which the caller owns: the
// adapter gives the platform's description back before it returns. Every
// reference handed out must be Released (the headless adapter counts them).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/com_types.h"
#include "platform/ref_ptr.h"

namespace ocx {

using HRefType = std::uint32_t;
using MemberId = std::int32_t;
constexpr MemberId kMemberIdNil = -1;

// TYPEDESC, held flat so that copying one is copying a few bytes: `vt`,
// and for a pointer, safe array or fixed array the element types below it,
// outermost first (`depth` of them in `below`); `hrefType` names the type
// of the innermost level when that is VT_USERDEFINED. A nesting deeper than
// kMaxDepth levels (no library needs one) is cut there: its last level is
// then a pointer or array without an element type.
struct TypeDesc {
  static constexpr std::size_t kMaxDepth = 7;

  std::uint16_t vt = VT_EMPTY;
  std::uint8_t depth = 0;
  std::array<std::uint16_t, kMaxDepth> below{};
  HRefType hrefType = 0;

  bool HasInner() const { return depth > 0; }
  // The element type, one level down; a plain type for a type without one.
  TypeDesc Inner() const {
    TypeDesc inner;
    if (depth == 0) return inner;
    inner.vt = below[0];
    inner.depth = static_cast<std::uint8_t>(depth - 1);
    for (std::size_t i = 1; i < depth; ++i) inner.below[i - 1] = below[i];
    inner.hrefType = hrefType;
    return inner;
  }
  // `outer` (a pointer or array) with `element` below it.
  static TypeDesc Around(std::uint16_t outer, const TypeDesc& element) {
    TypeDesc d;
    d.vt = outer;
    d.depth = static_cast<std::uint8_t>(element.depth < kMaxDepth ? element.depth + 1 : kMaxDepth);
    d.below[0] = element.vt;
    for (std::size_t i = 1; i < d.depth; ++i) d.below[i] = element.below[i - 1];
    d.hrefType = element.depth < kMaxDepth ? element.hrefType : 0;
    return d;
  }
};

// PARAMFLAG_* values.
enum : std::uint16_t {
  kParamFlagIn = 1,
  kParamFlagOut = 2,
  kParamFlagLcid = 4,
  kParamFlagRetval = 8,
  kParamFlagOpt = 16,
  kParamFlagHasDefault = 32,
};

// ELEMDESC with its PARAMDESC; `defaultValue` is meaningful only when
// `paramFlags` has kParamFlagHasDefault (it is the value VariantCopyInd gives).
struct ElemDesc {
  TypeDesc tdesc;
  std::uint16_t paramFlags = 0;
  Variant defaultValue;
};

enum TypeKind : int {
  TKIND_ENUM = 0,
  TKIND_RECORD = 1,
  TKIND_MODULE = 2,
  TKIND_INTERFACE = 3,
  TKIND_DISPATCH = 4,
  TKIND_COCLASS = 5,
  TKIND_ALIAS = 6,
  TKIND_UNION = 7,
};
enum FuncKind : int {
  FUNC_VIRTUAL = 0,
  FUNC_PUREVIRTUAL = 1,
  FUNC_NONVIRTUAL = 2,
  FUNC_STATIC = 3,
  FUNC_DISPATCH = 4
};
enum InvokeKind : int {
  INVOKE_FUNC = 1,
  INVOKE_PROPERTYGET = 2,
  INVOKE_PROPERTYPUT = 4,
  INVOKE_PROPERTYPUTREF = 8,
};
enum VarKind : int { VAR_PERINSTANCE = 0, VAR_STATIC = 1, VAR_CONST = 2, VAR_DISPATCH = 3 };
enum : std::uint16_t {
  FUNCFLAG_FRESTRICTED = 1,
  FUNCFLAG_FSOURCE = 2,
  FUNCFLAG_FBINDABLE = 4,
  FUNCFLAG_FHIDDEN = 64,
};
enum : std::uint16_t {
  VARFLAG_FREADONLY = 1,
  VARFLAG_FSOURCE = 2,
  VARFLAG_FHIDDEN = 64,
  VARFLAG_FRESTRICTED = 128
};
// IMPLTYPEFLAG_* values (those names are macros in the Windows headers).
enum : int { kImplTypeDefault = 1, kImplTypeSource = 2, kImplTypeRestricted = 4 };
// TYPEFLAG_FCONTROL: a coclass that its library declares a control.
enum : std::uint16_t { kTypeFlagControl = 0x20 };

struct TypeAttr {
  Guid guid;
  int typekind = TKIND_DISPATCH;
  std::uint16_t cFuncs = 0;
  std::uint16_t cVars = 0;
  std::uint16_t cImplTypes = 0;
  std::uint16_t wTypeFlags = 0;
  TypeDesc tdescAlias;
};

struct FuncDesc {
  MemberId memid = 0;
  int funckind = FUNC_DISPATCH;
  int invkind = INVOKE_FUNC;
  std::int16_t cParams = 0;
  std::int16_t cParamsOpt = 0;
  std::vector<ElemDesc> params;  // cParams entries (lprgelemdescParam)
  ElemDesc elemdescFunc;
  std::uint16_t wFuncFlags = 0;
};

struct VarDesc {
  MemberId memid = 0;
  ElemDesc elemdescVar;
  std::uint16_t wVarFlags = 0;
  int varkind = VAR_DISPATCH;
};

class TypeLib;

class TypeInfo {
 public:
  virtual void AddRef() = 0;
  virtual void Release() = 0;

  virtual HResult GetTypeAttr(TypeAttr* attr) = 0;
  virtual HResult GetFuncDesc(unsigned index, FuncDesc* desc) = 0;
  virtual HResult GetVarDesc(unsigned index, VarDesc* desc) = 0;

  // Up to `maxNames` names of the member (0: the member, then its
  // parameters), converted to GBK. `names` is resized to `maxNames`; names
  // the type information does not hold stay empty.
  virtual HResult GetNames(MemberId memid, unsigned maxNames, std::vector<std::string>* names) = 0;
  // Any out pointer may be null. Texts are GBK; a missing text is empty.
  virtual HResult GetDocumentation(MemberId memid, std::string* name, std::string* docString,
                                   std::string* helpFile) = 0;
  virtual HResult GetImplTypeFlags(unsigned index, int* flags) = 0;
  virtual HResult GetRefTypeOfImplType(unsigned index, HRefType* ref) = 0;
  virtual HResult GetRefTypeInfo(HRefType ref, RefPtr<TypeInfo>* out) = 0;
  virtual HResult GetContainingTypeLib(RefPtr<TypeLib>* out) = 0;

 protected:
  ~TypeInfo() = default;
};

class TypeLib {
 public:
  virtual void AddRef() = 0;
  virtual void Release() = 0;
  // memid -1 (kMemberIdNil) documents the library itself.
  virtual HResult GetDocumentation(MemberId memid, std::string* name, std::string* docString,
                                   std::string* helpFile) = 0;

 protected:
  ~TypeLib() = default;
};

using TypeInfoPtr = RefPtr<TypeInfo>;
using TypeLibPtr = RefPtr<TypeLib>;

// One created control instance: only read, never activated or shown.
class ControlObject {
 public:
  virtual void AddRef() = 0;
  virtual void Release() = 0;
  // IOleObject::GetUserType(USERCLASSTYPE_SHORT), its HRESULT as the control
  // answered (kOleSUseReg included); `hasText` false when the call succeeded
  // but gave no text. The text is GBK.
  virtual HResult GetShortUserType(std::string* text, bool* hasText) = 0;
  // QueryInterface(IID_IProvideClassInfo) followed by GetClassInfo.
  virtual HResult ProvideClassInfo(TypeInfoPtr* classInfo) = 0;

 protected:
  ~ControlObject() = default;
};

// A class the type library inside a server file describes.
struct ServerFileClass {
  std::string clsid;  // braced, as GuidToString spells it
  std::string name;   // the coclass's name in the library
};

class ControlFactoryPort {
 public:
  virtual ~ControlFactoryPort() = default;

  // The controls a server file serves, found without the registry: the
  // coclasses of the type library inside the file (LoadTypeLibEx with
  // REGKIND_NONE, so nothing is registered) marked as controls, or, when
  // none is, every creatable one. Fails with what loading the library
  // answered (kTypeECantLoadLibrary for a file without one).
  virtual HResult ReadServerFile(const std::string& path, std::vector<ServerFileClass>* classes) {
    (void)path;
    (void)classes;
    return kNotImpl;
  }
  // A factory for the classes of that file, by its full path: CreateControl
  // through the file's own DllGetClassObject, RegisteredClassInfo from the
  // file's library, RegisteredUserType the coclass's name there; nothing is
  // read from or written to the registry. The module stays loaded while the
  // factory lives, so it must outlive what it made. Null when the file does
  // not load or holds no library.
  virtual std::unique_ptr<ControlFactoryPort> OpenServerFile(const std::string& path) {
    (void)path;
    return nullptr;
  }

  // CLSIDFromString on the text (GBK, converted to UTF-16 by the adapter).
  virtual HResult ClsidFromString(const std::string& text, Guid* clsid) = 0;
  // CoCreateInstance(clsid, no outer, context 7, IID_IOleObject). Fails
  // (kNoInterface) for an object without IOleObject.
  virtual HResult CreateControl(const Guid& clsid, RefPtr<ControlObject>* control) = 0;

  // The class's type information read from its registered type library,
  // without creating anything: HKCR\CLSID\{clsid}\TypeLib names the library,
  // whose highest version under HKCR\TypeLib\{libid} is loaded through any of
  // its language subkeys, and asked for the class by `clsid`. Fails with
  // kRegDbEClassNotReg (no class key), kRegDbEKeyMissing (no TypeLib value or
  // not a library id), kTypeELibNotRegistered (no usable version or language
  // registered), or what loading the library or finding the class answered
  // (kTypeECantLoadLibrary for a missing file, TYPE_E_ELEMENTNOTFOUND).
  virtual HResult RegisteredClassInfo(const Guid& clsid, TypeInfoPtr* classInfo) = 0;
  // The class's short name as registered: OleRegGetUserType(USERCLASSTYPE_SHORT)
  // (AuxUserType\2), else the class key's default value; GBK, ending at the
  // first NUL. Fails with kRegDbEClassNotReg (no class key) or
  // kRegDbEInvalidValue (no non-empty name).
  virtual HResult RegisteredUserType(const Guid& clsid, std::string* text) = 0;
  // True when the class key HKCR\CLSID\{clsid} has a `Control` subkey, as
  // every control the catalogue lists has.
  virtual bool RegisteredAsControl(const Guid& clsid) = 0;
};

}  // namespace ocx
