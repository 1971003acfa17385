#include "typemodel/type_reading.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <unordered_set>

#include "typemodel/type_scopes.h"
#include "typemodel/type_support.h"

namespace ocx {

namespace {

// FUNCFLAG_FRESTRICTED | FUNCFLAG_FHIDDEN and VARFLAG_FHIDDEN | VARFLAG_FRESTRICTED.
constexpr unsigned kSkippedFuncFlags = 65;
constexpr unsigned kSkippedVarFlags = 192;

// (memberId, invokeKind) pairs already in a list, so that each check of
// "some member already has this identifier" is not a walk over the list.
std::uint64_t AccessorKey(MemberId id, int invokeKind) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(id)) << 32) |
         static_cast<std::uint32_t>(invokeKind);
}

// std::hash of a 64-bit key on a 32-bit target keeps only its low half,
// here the invoke kind: every identifier of a kind would share a bucket.
struct AccessorHash {
  std::size_t operator()(std::uint64_t key) const {
    return static_cast<std::size_t>((key >> 32) * 0x9E3779B1u ^ key);
  }
};

bool IsAccessor(int invokeKind) {
  return invokeKind == INVOKE_PROPERTYGET || invokeKind == INVOKE_PROPERTYPUT ||
         invokeKind == INVOKE_PROPERTYPUTREF;
}

// "参数" followed by `place` in decimal, written into `buffer`.
std::string_view NumberedParamName(std::size_t place, char (&buffer)[32]) {
  static constexpr char kParam[] = "参数";
  constexpr std::size_t kParamBytes = sizeof kParam - 1;
  std::memcpy(buffer, kParam, kParamBytes);
  char digits[20];
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + place % 10);
    place /= 10;
  } while (place != 0);
  for (std::size_t i = 0; i < count; ++i) buffer[kParamBytes + i] = digits[count - 1 - i];
  return std::string_view(buffer, kParamBytes + count);
}

// The name (and with it the description) of a member that has no other
// name than its own; false when the type information would not tell, and
// the names are then asked for as for any member.
bool NameAndDescription(MemberInfo& member, TypeInfo& typeInfo, MemberId memid,
                        MemberTexts& texts) {
  if (Failed(typeInfo.GetDocumentation(memid, &texts.name, &texts.description, nullptr)))
    return false;
  member.name = texts.name;
  member.description = texts.description;
  member.described = true;
  return true;
}

// Everything of a function but its names; the number of its parameters.
std::size_t ReadFunctionShape(MemberInfo& member, TypeInfo& typeInfo, const FuncDesc& desc) {
  member.Clear();
  member.typeInfo = TypeInfoPtr::Share(&typeInfo);
  member.optionalCount = desc.cParamsOpt;
  member.returnType.Reset();
  ResolveType(typeInfo, desc.elemdescFunc.tdesc, member.returnType);
  member.memberId = desc.memid;
  member.invokeKind = desc.invkind;

  // cParams and the element list come from the same description; a
  // disagreement is never allowed to read past the list.
  const std::size_t count = std::min<std::size_t>(
      desc.cParams > 0 ? static_cast<std::size_t>(desc.cParams) : 0, desc.params.size());
  member.params.resize(count);
  return count;
}

// A parameter by its name; an unnamed one (every property setter's) is
// "参数" and its place, counted from 1.
void ReadPlacedParam(ParamInfo& param, TypeInfo& typeInfo, std::string_view name, std::size_t place,
                     const ElemDesc& element) {
  char buffer[32];
  ReadParam(param, typeInfo, name.empty() ? NumberedParamName(place, buffer) : name, element);
}

HResult ReadMembers(InterfaceModel& model, TypeInfo& typeInfo, InterfaceModel* propertyModel) {
  ScopedTypeAttr attr(typeInfo);
  if (!attr.ok()) return attr.hr();
  model.iid = attr->guid;
  model.name = TypeName(typeInfo);
  model.members.reserve(static_cast<std::size_t>(attr->cFuncs) + 2u * attr->cVars);

  // The functions' keys, sorted once they are all read; the variables'
  // own keys, which they may repeat, in a set beside them. Only variables
  // are looked up: an interface without any keeps no keys.
  const bool readsVariables = propertyModel && attr->cVars > 0;
  std::vector<std::uint64_t> functionKeys;
  if (readsVariables) functionKeys.reserve(attr->cFuncs);
  std::unordered_set<std::uint64_t, AccessorHash> variableKeys;
  auto present = [&](std::uint64_t key) {
    return std::binary_search(functionKeys.begin(), functionKeys.end(), key) ||
           variableKeys.count(key) != 0;
  };
  // One description read into over and over: its parameter list stays.
  FuncDesc funcBuffer;
  // One set of texts for every member, copied out into each: most
  // interfaces have hundreds of members, and the texts keep their room from
  // member to member.
  MemberTexts texts;
  for (unsigned i = 0; i < attr->cFuncs; ++i) {
    ScopedFuncDesc desc(typeInfo, i, &funcBuffer);
    if (!desc.ok()) return desc.hr();
    const bool read =
        desc->funckind == FUNC_DISPATCH && (desc->wFuncFlags & 0xFF & kSkippedFuncFlags) == 0;
    if (!read) continue;
    MemberInfo* member = &model.members.emplace_back();
    HResult hr = ReadFunction(*member, typeInfo, desc.get(), texts);
    if (Failed(hr)) return hr;
    if (readsVariables) functionKeys.push_back(AccessorKey(member->memberId, member->invokeKind));
  }
  std::sort(functionKeys.begin(), functionKeys.end());

  if (readsVariables) {
    VarDesc varBuffer;
    for (unsigned i = 0; i < attr->cVars; ++i) {
      ScopedVarDesc desc(typeInfo, i, &varBuffer);
      if (!desc.ok()) return desc.hr();
      if (desc->varkind != VAR_DISPATCH || (desc->wVarFlags & 0xFF & kSkippedVarFlags) != 0)
        continue;
      if (!present(AccessorKey(desc->memid, INVOKE_PROPERTYGET))) {
        MemberInfo* member = &model.members.emplace_back();
        HResult hr = ReadVariable(*member, typeInfo, desc.get(), VariableAccessor::Getter, texts);
        if (Failed(hr)) return hr;
        variableKeys.insert(AccessorKey(desc->memid, INVOKE_PROPERTYGET));
      }
      if ((desc->wVarFlags & VARFLAG_FREADONLY) == 0 &&
          !present(AccessorKey(desc->memid, INVOKE_PROPERTYPUT))) {
        MemberInfo* member = &model.members.emplace_back();
        HResult hr = ReadVariable(*member, typeInfo, desc.get(), VariableAccessor::Setter, texts);
        if (Failed(hr)) return hr;
        variableKeys.insert(AccessorKey(desc->memid, INVOKE_PROPERTYPUT));
      }
    }
  }
  return kOk;
}

bool HasPlainParams(const MemberInfo& m) {
  for (const ParamInfo& p : m.params)
    if (p.type.vt == VT_VARIANT || (p.type.flags & kTypeOut)) return false;
  return true;
}

// Moves the accessors that qualify as properties into `propertyModel`, from
// the last member to the first; the rest stay and get their prefix.
void SplitProperties(InterfaceModel& model, InterfaceModel& propertyModel) {
  propertyModel.name = model.name;
  propertyModel.iid = model.iid;

  // Sorted by identifier; the first get of an identifier stays first.
  std::vector<std::pair<MemberId, const MemberInfo*>> gets;
  std::vector<MemberId> puts;
  gets.reserve(model.members.size());
  puts.reserve(model.members.size());
  for (const MemberInfo& m : model.members) {
    if (m.invokeKind == INVOKE_PROPERTYGET) gets.emplace_back(m.memberId, &m);
    if (m.invokeKind == INVOKE_PROPERTYPUT) puts.push_back(m.memberId);
  }
  // Members lie in one block in their order: by identifier, then by place,
  // the first get of an identifier comes first.
  std::sort(gets.begin(), gets.end());
  std::sort(puts.begin(), puts.end());
  auto firstGet = [&gets](MemberId id) -> const MemberInfo* {
    auto found =
        std::lower_bound(gets.begin(), gets.end(), id,
                         [](const auto& entry, MemberId key) { return entry.first < key; });
    return found != gets.end() && found->first == id ? found->second : nullptr;
  };

  std::vector<std::size_t> marked;
  marked.reserve(gets.size() + puts.size());
  for (std::size_t i = model.members.size(); i-- > 0;) {
    MemberInfo* m = &model.members[i];
    if (!IsAccessor(m->invokeKind)) continue;
    const bool isGet = m->invokeKind == INVOKE_PROPERTYGET;
    bool qualifies = m->returnType.vt != VT_VARIANT && !(isGet && m->returnType.vt == VT_VOID) &&
                     m->ParamCount() == (isGet ? 0 : 1) && HasPlainParams(*m);
    if (qualifies && !isGet) {
      if (m->invokeKind == INVOKE_PROPERTYPUTREF &&
          std::binary_search(puts.begin(), puts.end(), m->memberId)) {
        qualifies = false;
      } else {
        const MemberInfo* get = firstGet(m->memberId);
        qualifies = get && SameType(m->Param(0).type, get->returnType);
        // One identifier, one documentation string: the setter's is the
        // getter's, where that came with the getter's name.
        if (qualifies && get->described && !m->described) {
          m->description = get->description;
          m->described = true;
        }
      }
    }
    if (qualifies)
      marked.push_back(i);
    else
      AddAccessorPrefix(*m);
  }

  propertyModel.members.reserve(propertyModel.members.size() + marked.size());
  std::vector<bool> moved(model.members.size(), false);
  for (std::size_t i : marked) {
    propertyModel.members.push_back(std::move(model.members[i]));
    moved[i] = true;
  }
  // The methods that stay close up, in their order.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < model.members.size(); ++i) {
    if (moved[i]) continue;
    if (kept != i) model.members[kept] = std::move(model.members[i]);
    ++kept;
  }
  model.members.erase(model.members.begin() + static_cast<std::ptrdiff_t>(kept),
                      model.members.end());
}

}  // namespace

HResult ReadInterface(InterfaceModel& model, TypeInfo& typeInfo, InterfaceModel* propertyModel) {
  model.Clear();
  try {
    HResult hr = ReadMembers(model, typeInfo, propertyModel);
    if (Failed(hr)) return hr;
    if (propertyModel) SplitProperties(model, *propertyModel);
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  }
  return kOk;
}

HResult ReadFunction(MemberInfo& member, TypeInfo& typeInfo, const FuncDesc& desc) {
  MemberTexts texts;
  return ReadFunction(member, typeInfo, desc, texts);
}

HResult ReadFunction(MemberInfo& member, TypeInfo& typeInfo, const FuncDesc& desc,
                     MemberTexts& texts) {
  const std::size_t count = ReadFunctionShape(member, typeInfo, desc);
  if (count == 0 && NameAndDescription(member, typeInfo, desc.memid, texts)) return kOk;

  std::vector<std::string>& names = texts.names;
  HResult hr = typeInfo.GetNames(desc.memid, static_cast<unsigned>(count + 1), &names);
  if (Failed(hr)) return hr;
  names.resize(count + 1);
  member.name = names[0];
  for (std::size_t j = 0; j < count; ++j)
    ReadPlacedParam(member.params[j], typeInfo, names[j + 1], j + 1, desc.params[j]);
  return kOk;
}

HResult ReadVariable(MemberInfo& member, TypeInfo& typeInfo, const VarDesc& desc,
                     VariableAccessor accessor) {
  MemberTexts texts;
  return ReadVariable(member, typeInfo, desc, accessor, texts);
}

HResult ReadVariable(MemberInfo& member, TypeInfo& typeInfo, const VarDesc& desc,
                     VariableAccessor accessor, MemberTexts& texts) {
  member.Clear();
  member.typeInfo = TypeInfoPtr::Share(&typeInfo);
  member.optionalCount = 0;
  member.memberId = desc.memid;

  // A variable has its one name, for the getter and the setter alike.
  if (!NameAndDescription(member, typeInfo, desc.memid, texts)) {
    std::vector<std::string>& names = texts.names;
    HResult hr = typeInfo.GetNames(desc.memid, 1, &names);
    if (Failed(hr)) return hr;
    member.name = names.empty() ? std::string_view() : std::string_view(names[0]);
  }

  member.returnType.Reset();
  if (accessor == VariableAccessor::Getter) {
    member.invokeKind = INVOKE_PROPERTYGET;
    ResolveType(typeInfo, desc.elemdescVar.tdesc, member.returnType);
  } else {
    member.invokeKind = INVOKE_PROPERTYPUT;
    member.returnType.vt = VT_VOID;
    member.params.resize(1);
    ReadParam(member.params[0], typeInfo, "参数", desc.elemdescVar);
  }
  return kOk;
}

void ReadParam(ParamInfo& param, TypeInfo& typeInfo, std::string_view name,
               const ElemDesc& element) {
  param.name = name;
  param.type.Reset();
  ResolveType(typeInfo, element.tdesc, param.type);
  if (element.paramFlags & kParamFlagHasDefault) {
    param.type.flags |= kTypeHasDefault;
    param.defaultValue = element.defaultValue;
  } else if (!param.defaultValue.IsEmpty()) {
    param.defaultValue.Clear();
  }
  if (element.paramFlags & kParamFlagOut) param.type.flags |= kTypeOut;
}

void AddAccessorPrefix(MemberInfo& member) {
  switch (member.invokeKind) {
    case INVOKE_PROPERTYGET:
      member.name.insert(0, "get_");
      break;
    case INVOKE_PROPERTYPUT:
      member.name.insert(0, "put_");
      break;
    case INVOKE_PROPERTYPUTREF:
      member.name.insert(0, "putref_");
      break;
    default:
      break;
  }
}

}  // namespace ocx
