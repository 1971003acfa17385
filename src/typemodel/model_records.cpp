/*
 * Compares and resets the records of a loaded control and reads names, documentation and
 * enumerations from its type descriptions on request. Failures surface as values, not codes: an
 * empty text or a null pointer. Enumeration lookups go through a member's typeInfo, so they must
 * run before Clear or the end of LoadControl resets it.
 */
#include "typemodel/model_records.h"

#include <utility>

#include "text/gbk.h"
#include "typemodel/type_scopes.h"

namespace ocx {

bool SameType(const TypeSpec& a, const TypeSpec& b) {
  const std::uint32_t mask = kTypeFont | kTypePicture;
  return a.vt == b.vt && (a.flags & mask) == (b.flags & mask);
}

// Name, memberId, invokeKind, optionalCount and returnType keep their old values, so reusing the
// record means setting them again.
void MemberInfo::Clear() {
  params.clear();
  description.clear();
  described = false;
  typeInfo.Reset();
}

void InterfaceModel::Clear() {
  members.clear();
  iid = Guid();
  name.clear();
}

std::string ShortName(std::string_view text) {
  return std::string(ShortNameView(text));
}

std::string_view ShortNameView(std::string_view text) {
  // "A.B.1" gives "1"; a dot at the very end gives an empty view.
  std::size_t dot = gbk::FindLast(text, '.');
  return dot == std::string::npos ? text : text.substr(dot + 1);
}

const char* MemberKindName(MemberKind kind) {
  static const char* const kNames[kMemberKindCount] = {"常量", "属性", "事件", "方法"};
  // The kind is the index, unchecked, so the names must stay in MemberKind's order.
  return kNames[static_cast<int>(kind)];
}

std::string TypeName(TypeInfo& typeInfo) {
  std::string name;
  if (Failed(typeInfo.GetDocumentation(kMemberIdNil, &name, nullptr, nullptr))) name.clear();
  return name;
}

std::string MemberDocString(TypeInfo& typeInfo, MemberId memberId) {
  std::string doc;
  MemberDocStringInto(typeInfo, memberId, doc);
  return doc;
}

void MemberDocStringInto(TypeInfo& typeInfo, MemberId memberId, std::string& doc) {
  if (Failed(typeInfo.GetDocumentation(memberId, nullptr, &doc, nullptr))) doc.clear();
}

TypeInfoPtr EnumTypeOf(TypeInfo* typeInfo, const TypeSpec& spec) {
  if (!(spec.flags & kTypeEnum) || typeInfo == nullptr) return nullptr;
  TypeInfoPtr referenced;
  // A reference is meaningful only to the type description that issued it, so typeInfo must be the
  // one spec was read from.
  if (Failed(typeInfo->GetRefTypeInfo(spec.enumRef, &referenced)) || !referenced) return nullptr;
  ScopedTypeAttr attr(*referenced);
  if (!attr.ok() || attr->typekind != TKIND_ENUM) return nullptr;
  return referenced;
}

TypeInfoPtr ParamEnumTypeOf(const MemberInfo& member, int index) {
  if (index < 0 || index >= member.ParamCount()) return nullptr;
  return EnumTypeOf(member.typeInfo.get(), member.Param(index).type);
}

}  // namespace ocx
