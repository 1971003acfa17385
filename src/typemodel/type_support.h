// Which types the host can use: type descriptions resolved into TypeSpecs,
// support tests for properties, methods and events, and the built-in Chinese
// names of the stock members.
#pragma once

#include <string>

#include "typemodel/model_records.h"

namespace ocx {

// Adds what `typeDesc` (standing in `typeInfo`) says to `spec`; callers reset
// the spec first. Never fails: what cannot be resolved ends as VT_ERROR.
void ResolveType(TypeInfo& typeInfo, const TypeDesc& typeDesc, TypeSpec& spec);

bool IsSupportedValueType(const TypeSpec& spec);
bool IsMemberSupported(const MemberInfo& member);  // properties and methods
// An event's return value is held to a stricter rule than its parameters.
enum class EventValueRole { Parameter, ReturnValue };
bool IsSupportedEventType(const TypeSpec& spec, EventValueRole role);
bool IsEventSupported(const MemberInfo& member);

// The Chinese name of a stock dispatch identifier; false (name unchanged)
// for any other identifier.
bool StockName(MemberId memberId, std::string* name);

}  // namespace ocx
