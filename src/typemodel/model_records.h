// What the wizard knows about the control it wraps: the component, its
// default interface split into properties and methods, its default event
// interface, and per member the parameters and judged types. All texts are
// GBK.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/type_info_port.h"

namespace ocx {

// Bits of TypeSpec::flags.
enum TypeFlag : std::uint32_t {
  kTypeFont = 1,
  kTypePicture = 2,
  kTypeColor = 4,
  kTypeHasDefault = 8,
  kTypeOut = 16,
  kTypeEnum = 32,  // an enumeration's values: enumRef names it (0 is a reference like any other)
};

// The type of a parameter, return value or property as the wrapper judges it.
// Plain data: copied and dropped at no cost, member after member.
struct TypeSpec {
  std::uint16_t vt = VT_ERROR;
  std::uint32_t flags = 0;
  std::int32_t pointerDepth = 0;
  HRefType enumRef = 0;  // meaningful only with kTypeEnum

  void Reset() { *this = TypeSpec(); }
};

// Same vt and the same Font and Picture bits; nothing else is compared.
bool SameType(const TypeSpec& a, const TypeSpec& b);

struct ParamInfo {
  std::string name;
  TypeSpec type;
  // The value given for an omitted argument; meaningful only when
  // type.flags has kTypeHasDefault.
  Variant defaultValue;
};

struct MemberInfo {
  std::string name;
  MemberId memberId = -1;
  int invokeKind = 0;
  std::vector<ParamInfo> params;
  std::int16_t optionalCount = 0;
  TypeSpec returnType;
  // The type description the member was read from, held while the load
  // builds the rows; a loaded document's members hold none.
  TypeInfoPtr typeInfo;
  // The member's documentation string, where it came with the name: a
  // member without parameters has that one name, which the call for its
  // documentation gives as well. Rows take it from here when `described`.
  std::string description;
  bool described = false;

  // Destroys the parameters, forgets the description and gives the
  // typeInfo reference back.
  void Clear();
  int ParamCount() const { return static_cast<int>(params.size()); }
  const ParamInfo& Param(int index) const { return params[static_cast<std::size_t>(index)]; }
};

struct InterfaceModel {
  // The table's member rows point at these: a load fills the list whole
  // before the rows are built, and a move of the model keeps them in place.
  std::vector<MemberInfo> members;
  Guid iid;
  std::string name;

  // Destroys every member, zeroes iid and empties name.
  void Clear();
  int MemberCount() const { return static_cast<int>(members.size()); }
  const MemberInfo* Member(int index) const { return &members[static_cast<std::size_t>(index)]; }
  MemberInfo* Member(int index) { return &members[static_cast<std::size_t>(index)]; }
};

// Translated item kinds, in the order of the table, the package file's
// sections and (from Property on) the member-kind combo box.
enum class MemberKind : int { Constant = 0, Property = 1, Event = 2, Method = 3 };
constexpr int kMemberKindCount = 4;

struct ComponentInfo {
  std::string clsid;
  std::string name;
  std::string description;
  std::string helpFile;
  InterfaceModel propertyModel;
  InterfaceModel methodModel;
  InterfaceModel eventModel;
};

// The part after the last '.'; the whole text when it has none.
std::string ShortName(std::string_view text);
// The same part as a view into `text`, for callers that keep no copy.
std::string_view ShortNameView(std::string_view text);

// The kind's Chinese name, as the member-kind box and the console's reports
// show it.
const char* MemberKindName(MemberKind kind);

// Name of the type description itself (GetDocumentation with MEMBERID_NIL);
// empty when the call fails.
std::string TypeName(TypeInfo& typeInfo);
// Documentation string of a member; empty when the call fails.
std::string MemberDocString(TypeInfo& typeInfo, MemberId memberId);
// The same into `doc`, whose room is reused.
void MemberDocStringInto(TypeInfo& typeInfo, MemberId memberId, std::string& doc);

// The enumeration type description `spec.enumRef` refers to, or none.
TypeInfoPtr EnumTypeOf(TypeInfo* typeInfo, const TypeSpec& spec);
// EnumTypeOf of a member's parameter; none for an index out of range.
TypeInfoPtr ParamEnumTypeOf(const MemberInfo& member, int index);

}  // namespace ocx
