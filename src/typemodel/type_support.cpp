/*
 * Reduces a type description to a base type, a pointer depth and flags, then judges from these
 * whether the host can take such a value. Resolve follows pointers, aliases and enumerations down
 * to the end, filling one TypeSpec on the way. A failure becomes VT_ERROR, which is in neither bit
 * set, so the support tests refuse it without a separate error path. Members and events run those
 * tests on the return type and the parameters, stopping at the first refusal. The stock names are
 * a separate lookup in a constant table.
 */
#include "typemodel/type_support.h"

#include <iterator>

#include "typemodel/type_scopes.h"

namespace ocx {

namespace {

// Aliases and pointers nest in a well-formed library only a few levels deep;
// a library that refers to itself in a loop must not exhaust the stack.
constexpr int kMaxTypeNesting = 64;

// Depth and flags add up in `spec` from level to level, while vt is settled where the chain ends:
// a VT_PTR to VT_BYREF|VT_I4 gives VT_I4 with depth 2.
void Resolve(TypeInfo& typeInfo, const TypeDesc& typeDesc, TypeSpec& spec, int nesting) {
  if (nesting > kMaxTypeNesting) {
    spec.vt = VT_ERROR;
    return;
  }
  std::uint16_t base = typeDesc.vt & 0x0FFF;
  const std::uint16_t modifiers = typeDesc.vt & 0xF000;
  if (base == VT_INT) base = VT_I4;
  if (base == VT_UINT) base = VT_UI4;
  // Only a lone VT_BYREF passes; VT_ARRAY is refused, also when combined with VT_BYREF.
  if (modifiers != 0 && modifiers != VT_BYREF) {
    spec.vt = VT_ERROR;
    return;
  }
  if (base == VT_CARRAY || base == VT_SAFEARRAY) {
    spec.vt = VT_ERROR;
    return;
  }
  if (modifiers == VT_BYREF) spec.pointerDepth += 1;
  if (base == VT_PTR) {
    spec.pointerDepth += 1;
    if (!typeDesc.HasInner()) {
      spec.vt = VT_ERROR;
      return;
    }
    Resolve(typeInfo, typeDesc.Inner(), spec, nesting + 1);
    return;
  }
  if (base != VT_USERDEFINED) {
    spec.vt = base;
    return;
  }

  // Set beforehand, so that a reference that cannot be followed, or a kind not handled below, such
  // as a record, stays an error.
  spec.vt = VT_ERROR;
  TypeInfoPtr referenced;
  if (Failed(typeInfo.GetRefTypeInfo(typeDesc.hrefType, &referenced)) || !referenced) return;
  // Declared after `referenced` and so destroyed before it: the attributes go back while their
  // type info is still held.
  ScopedTypeAttr attr(*referenced);
  if (!attr.ok()) return;
  if (attr->guid == kIidIFontDisp || attr->guid == kIidIPictureDisp) {
    spec.vt = VT_DISPATCH;
    spec.flags |= attr->guid == kIidIFontDisp ? kTypeFont : kTypePicture;
    // The interface pointer is itself the value, so its own level does not count: IFontDisp* ends
    // with depth 0, IFontDisp** with 1.
    if (spec.pointerDepth > 0) spec.pointerDepth -= 1;
  } else if (attr->typekind == TKIND_ALIAS) {
    if (attr->guid == kGuidOleColor) spec.flags |= kTypeColor;
    // An hrefType has meaning only within the type info it stands in, so the alias target is
    // resolved against `*referenced`.
    Resolve(*referenced, attr->tdescAlias, spec, nesting + 1);
  } else if (attr->typekind == TKIND_ENUM) {
    spec.vt = VT_I4;
    spec.flags |= kTypeEnum;
    spec.enumRef = typeDesc.hrefType;
  }
}

constexpr std::uint16_t kValueTypes[] = {VT_I2,   VT_I4,   VT_R4,   VT_R8,   VT_CY,
                                         VT_DATE, VT_BSTR, VT_BOOL, VT_I1,   VT_UI1,
                                         VT_UI2,  VT_UI4,  VT_INT,  VT_UINT, VT_VARIANT};
constexpr std::uint16_t kEventTypes[] = {VT_I2, VT_I4,  VT_R4,  VT_R8,  VT_CY,  VT_DATE, VT_BOOL,
                                         VT_I1, VT_UI1, VT_UI2, VT_UI4, VT_INT, VT_UINT};

// The types of a list as bits (every one of them is below 64), so that the
// test of each parameter is one look, not a walk over the list.
template <std::size_t N>
constexpr std::uint64_t BitsOf(const std::uint16_t (&list)[N]) {
  std::uint64_t bits = 0;
  // Evaluated at compile time, where a shift by 64 or more is an error, so an unfit list entry
  // does not build.
  for (std::uint16_t v : list) bits |= std::uint64_t(1) << v;
  return bits;
}
constexpr std::uint64_t kValueTypeBits = BitsOf(kValueTypes);
constexpr std::uint64_t kEventTypeBits = BitsOf(kEventTypes);

bool InList(std::uint64_t bits, std::uint16_t vt) {
  // The bound comes first because a resolved vt can be as large as 0x0FFF, and shifting by 64 or
  // more is undefined.
  return vt < 64 && ((bits >> vt) & 1) != 0;
}

struct StockEntry {
  MemberId id;
  const char* name;
};

// Keep the identifiers in descending order: StockName takes the first and last entries as its
// range.
const StockEntry kStockNames[] = {
    {-500, "自动调节尺寸"},
    {-501, "背景颜色"},
    {-502, "背景风格"},
    {-503, "边框颜色"},
    {-504, "边框风格"},
    {-505, "边框宽度"},
    {-507, "绘画模式"},
    {-508, "绘画风格"},
    {-509, "画笔宽度"},
    {-510, "填充颜色"},
    {-511, "填充风格"},
    {-512, "字体"},
    {-513, "前景颜色"},
    {-514, "允许"},
    {-515, "窗口句柄"},
    {-516, "可停留焦点"},
    {-517, "文本"},
    {-518, "标题"},
    {-519, "边框可视"},
    {-520, "外观"},
    {-521, "组件鼠标指针"},
    {-522, "组件鼠标图片"},
    {-523, "图片"},
    {-524, "数据是否有效"},
    {-525, "就绪状态"},
    {-526, "列表索引"},
    {-527, "选中"},
    {-528, "列表"},
    {-529, "列"},
    {-531, "列表数目"},
    {-532, "多选"},
    {-533, "最大长度"},
    {-534, "密码字符"},
    {-535, "滚动条"},
    {-536, "单词切分"},
    {-537, "多行"},
    {-538, "行数"},
    {-539, "列数"},
    {-540, "显示风格"},
    {-541, "组名"},
    {-542, "输入法模式"},
    {-543, "快捷键"},
    {-544, "回车键动作"},
    {-545, "制表键动作"},
    {-546, "选中文本"},
    {-547, "起始选择位置"},
    {-548, "选择长度"},
    {-550, "刷新"},
    {-551, "模拟单击"},
    {-552, "关于对话框"},
    {-553, "加入项目"},
    {-554, "清除"},
    {-555, "删除项目"},
    {-600, "组件被单击"},
    {-601, "组件被双击"},
    {-602, "组件按下某键"},
    {-603, "组件字符输入"},
    {-604, "组件放开某键"},
    {-605, "组件鼠标左键被按下"},
    {-606, "组件鼠标位置被移动"},
    {-607, "组件鼠标左键被放开"},
    {-608, "错误事件"},
    {-609, "就绪状态改变"},
    {-611, "右键换为左键"},
    {-612, "上键换为下键"},
};
static_assert(std::size(kStockNames) == 65, "one entry per stock identifier");

}  // namespace

void ResolveType(TypeInfo& typeInfo, const TypeDesc& typeDesc, TypeSpec& spec) {
  Resolve(typeInfo, typeDesc, spec, 0);
}

bool IsSupportedValueType(const TypeSpec& spec) {
  if (spec.pointerDepth > 1) return false;
  // Fonts and pictures carry VT_DISPATCH, which is not in the value list; only their flag lets
  // them through.
  if (spec.flags & (kTypeFont | kTypePicture)) return true;
  return InList(kValueTypeBits, spec.vt);
}

bool IsMemberSupported(const MemberInfo& member) {
  if (member.optionalCount < 0) return false;
  // VT_VOID is not in the value list either, so a member that returns nothing needs this
  // exemption.
  if (member.returnType.vt != VT_VOID && !IsSupportedValueType(member.returnType)) return false;
  for (const ParamInfo& param : member.params)
    if (!IsSupportedValueType(param.type)) return false;
  return true;
}

bool IsSupportedEventType(const TypeSpec& spec, EventValueRole role) {
  const bool isReturnValue = role == EventValueRole::ReturnValue;
  // A VT_I4 with depth 1 passes as a parameter but not as a return value.
  if (spec.pointerDepth > (isReturnValue ? 0 : 1)) return false;
  if (InList(kEventTypeBits, spec.vt)) return true;
  // Strings are accepted only as parameters passed by value; a BSTR* or a returned BSTR is
  // refused.
  return !isReturnValue && spec.vt == VT_BSTR && spec.pointerDepth == 0;
}

bool IsEventSupported(const MemberInfo& member) {
  if (member.optionalCount < 0) return false;
  if (member.returnType.vt != VT_VOID &&
      !IsSupportedEventType(member.returnType, EventValueRole::ReturnValue))
    return false;
  for (const ParamInfo& param : member.params)
    if (!IsSupportedEventType(param.type, EventValueRole::Parameter)) return false;
  return true;
}

bool StockName(MemberId memberId, std::string* name) {
  // Every member is asked; few are stock ones.
  if (memberId > kStockNames[0].id || memberId < std::end(kStockNames)[-1].id) return false;
  for (const StockEntry& entry : kStockNames) {
    if (entry.id == memberId) {
      *name = entry.name;
      return true;
    }
  }
  // Reached by identifiers in the gaps of the table, such as -530, which pass the range test but
  // match no entry.
  return false;
}

}  // namespace ocx
