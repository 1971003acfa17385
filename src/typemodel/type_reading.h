// Reading one dispatch interface of a control into an InterfaceModel, and
// the members and parameters inside it. Lower-level reads: they return
// HRESULT-style codes and show nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "typemodel/model_records.h"

namespace ocx {

// Reads the dispatch functions (and, with a property model, the dispatch
// variables) of the interface. With a property model, the accessors that
// qualify as properties move there, in reverse interface order; the others
// stay as methods with their accessor prefix.
HResult ReadInterface(InterfaceModel& model, TypeInfo& typeInfo, InterfaceModel* propertyModel);

// The texts a member is read through, kept by a caller that reads member
// after member so that their room is reused.
struct MemberTexts {
  std::vector<std::string> names;
  std::string name;
  std::string description;
};

// A member without parameters gets its name and its description in one
// call (GetDocumentation gives both); one with parameters its names from
// GetNames, its description later, from the rows, as needed.
HResult ReadFunction(MemberInfo& member, TypeInfo& typeInfo, const FuncDesc& desc);
HResult ReadFunction(MemberInfo& member, TypeInfo& typeInfo, const FuncDesc& desc,
                     MemberTexts& texts);
// A dispatch variable is read twice: once as its getter, once as its setter.
enum class VariableAccessor { Getter, Setter };

HResult ReadVariable(MemberInfo& member, TypeInfo& typeInfo, const VarDesc& desc,
                     VariableAccessor accessor);
HResult ReadVariable(MemberInfo& member, TypeInfo& typeInfo, const VarDesc& desc,
                     VariableAccessor accessor, MemberTexts& texts);
void ReadParam(ParamInfo& param, TypeInfo& typeInfo, std::string_view name,
               const ElemDesc& element);

// "get_", "put_" or "putref_" by invokeKind; methods keep their name.
void AddAccessorPrefix(MemberInfo& member);

}  // namespace ocx
