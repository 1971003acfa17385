// What the wizard knows about the control it wraps: the component, its
// default interface split into properties and methods, its default event
// interface, and per member the parameters and judged types. All texts are
// GBK.
#pragma once

#include <cstdint>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/recycled_blocks.h"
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

// A parameter's name is kept where its member list's storage comes from
// (one pool per interface), so a long name costs no allocation of its own.
struct ParamInfo {
  using allocator_type = std::pmr::polymorphic_allocator<char>;

  ParamInfo() = default;
  explicit ParamInfo(const allocator_type& pool) : name(pool) {}
  ParamInfo(const ParamInfo& other, const allocator_type& pool)
      : name(other.name, pool), type(other.type), defaultValue(other.defaultValue) {}
  ParamInfo(ParamInfo&& other, const allocator_type& pool)
      : name(std::move(other.name), pool),
        type(other.type),
        defaultValue(std::move(other.defaultValue)) {}
  ParamInfo(const ParamInfo&) = default;
  ParamInfo(ParamInfo&&) = default;
  ParamInfo& operator=(const ParamInfo&) = default;
  ParamInfo& operator=(ParamInfo&&) = default;

  std::pmr::string name;
  TypeSpec type;
  // The value given for an omitted argument; meaningful only when
  // type.flags has kTypeHasDefault.
  Variant defaultValue;
};

struct MemberInfo {
  MemberInfo() = default;
  // The name's and the parameter list's storage come from `pool`.
  explicit MemberInfo(std::pmr::memory_resource* pool)
      : name(pool), params(pool), description(pool) {}

  std::pmr::string name;
  MemberId memberId = -1;
  int invokeKind = 0;
  std::pmr::vector<ParamInfo> params;
  std::int16_t optionalCount = 0;
  TypeSpec returnType;
  // The type description the member was read from, held while the load
  // builds the rows; a loaded document's members hold none.
  TypeInfoPtr typeInfo;
  // The member's documentation string, where it came with the name: a
  // member without parameters has that one name, which the call for its
  // documentation gives as well. Rows take it from here when `described`.
  std::pmr::string description;
  bool described = false;

  // Destroys the parameters, forgets the description and gives the
  // typeInfo reference back.
  void Clear();
  int ParamCount() const { return static_cast<int>(params.size()); }
  const ParamInfo& Param(int index) const { return params[static_cast<std::size_t>(index)]; }
};

struct InterfaceModel {
  InterfaceModel() = default;
  InterfaceModel(InterfaceModel&&) = default;
  // The old members go before the pool their parameters came from.
  InterfaceModel& operator=(InterfaceModel&& other) noexcept;

  // The members' long names and parameter lists, taken from one pool in
  // place of a block each (a control has hundreds of members); shared with the model the
  // properties move to. Declared before the members, so that it outlives
  // them.
  std::shared_ptr<std::pmr::monotonic_buffer_resource> paramPool;
  // Held by value in one block, reserved from the type's counts before the
  // read: the rows point at them, so nothing is added once rows are built.
  std::pmr::vector<MemberInfo> members{RecycledBlocks()};
  Guid iid;
  std::string name;

  // Destroys every member, zeroes iid and empties name.
  void Clear();
  // Where new members' parameter lists come from.
  std::pmr::memory_resource* ParamResource() const {
    return paramPool ? paramPool.get() : std::pmr::get_default_resource();
  }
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
