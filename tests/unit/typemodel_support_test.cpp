/*
 * These tests pin down two layers of the type model: ResolveType, which turns a raw type
 * description into a TypeSpec, and the support checks, which decide from TypeSpecs whether a
 * method or an event can be offered. The resolver tests run over a library of fake types whose
 * calls are counted and can be made to fail, so leaks on error paths show up as well as wrong
 * results. The support tests need no library: they build TypeSpecs and MemberInfos by hand. Both
 * layers meet in VT_ERROR, the value type of whatever could not be resolved, which the support
 * checks must refuse. The last test covers the fixed names of standard member ids.
 */
#include <gtest/gtest.h>

#include "fakes/type_builder.h"
#include "typemodel/type_support.h"

namespace ocx {
namespace {

// The cast is needed because the | promotes both operands to int.
TypeDesc Byref(std::uint16_t vt) {
  return VtType(static_cast<std::uint16_t>(vt | VT_BYREF));
}

// The nodes are shared by the tests below and built afresh for each one, so a test may rewire them
// or make calls fail without disturbing the next.
class ResolveTypeTest : public ::testing::Test {
 protected:
  // Starts from a default TypeSpec on each call, so an error result cannot carry over fields from
  // an earlier one.
  TypeSpec Resolve(const TypeDesc& desc) {
    TypeSpec spec;
    ResolveType(iface, desc, spec);
    return spec;
  }
  // Runs after each test body, so the tests that force failures also prove that type descriptions
  // taken before the failure were given back.
  void TearDown() override {
    EXPECT_EQ(tb.Outstanding(), 0) << tb.Report();
    EXPECT_EQ(tb.Misuses(), 0);
  }

  // Must stay first: the members below are initialised by calls on it and refer to nodes it made.
  TypeBuilder tb;
  TypeNode& iface = tb.Dispatch("_DThing");
  TypeNode& style = tb.Enum("ThingStyle").Constant("tsA").Constant("tsB");
  TypeNode& styleAlias = tb.Alias("ThingStyleAlias", style.Ref());
  TypeNode& record = tb.Record("ThingPoint");
  TypeNode& other = tb.Dispatch("_DOther");
};

// Pointer levels are counted differently by target. A pointer to I4 or to an enumeration gives
// depth 1, but a font or picture pointer gives depth 0, because that pointer belongs to the object
// itself; only the second level of a pointer to a font pointer counts, as 1. A pointer to an
// unusable target still keeps its level beside VT_ERROR.
TEST_F(ResolveTypeTest, ResolvesEachKindOfTypeDescription) {
  struct Case {
    const char* what;
    TypeDesc desc;
    std::uint16_t vt;
    std::uint32_t flags;
    int pointerDepth;
    // The enumeration's own reference, even when it was reached through an alias. Rows without an
    // enumeration expect 0, which can also be a real reference (a library's first type), so flags
    // is checked too.
    HRefType enumRef;
  } cases[] = {
      {"int becomes I4", VtType(VT_INT), VT_I4, 0, 0, 0},
      {"uint becomes UI4", VtType(VT_UINT), VT_UI4, 0, 0, 0},
      {"plain string", VtType(VT_BSTR), VT_BSTR, 0, 0, 0},
      {"by-reference flag adds a level", Byref(VT_I4), VT_I4, 0, 1, 0},
      {"array flag", VtType(VT_I4 | VT_ARRAY), VT_ERROR, 0, 0, 0},
      {"vector flag", VtType(VT_I4 | VT_VECTOR), VT_ERROR, 0, 0, 0},
      {"by-reference array", VtType(VT_I4 | VT_ARRAY | VT_BYREF), VT_ERROR, 0, 0, 0},
      {"safe array", SafeArrayOf(VtType(VT_I4)), VT_ERROR, 0, 0, 0},
      {"C array", CArrayOf(VtType(VT_I4)), VT_ERROR, 0, 0, 0},
      {"pointer", PtrTo(VtType(VT_I4)), VT_I4, 0, 1, 0},
      {"pointer to pointer", PtrTo(PtrTo(VtType(VT_BSTR))), VT_BSTR, 0, 2, 0},
      {"pointer to int", PtrTo(VtType(VT_INT)), VT_I4, 0, 1, 0},
      {"font pointer", PtrTo(tb.FontDisp().Ref()), VT_DISPATCH, kTypeFont, 0, 0},
      {"font by reference to pointer", PtrTo(PtrTo(tb.FontDisp().Ref())), VT_DISPATCH, kTypeFont, 1,
       0},
      {"picture pointer", PtrTo(tb.PictureDisp().Ref()), VT_DISPATCH, kTypePicture, 0, 0},
      {"colour", tb.OleColor().Ref(), VT_UI4, kTypeColor, 0, 0},
      {"enumeration", style.Ref(), VT_I4, kTypeEnum, 0, style.Href()},
      {"enumeration behind an alias", styleAlias.Ref(), VT_I4, kTypeEnum, 0, style.Href()},
      {"pointer to enumeration", PtrTo(style.Ref()), VT_I4, kTypeEnum, 1, style.Href()},
      {"record", record.Ref(), VT_ERROR, 0, 0, 0},
      {"other dispatch interface", PtrTo(other.Ref()), VT_ERROR, 0, 1, 0},
      {"plain dispatch", VtType(VT_DISPATCH), VT_DISPATCH, 0, 0, 0},
      {"reference to nothing",
       [] {
         // The reference has to be set by hand, as VtType is given only the value type.
         TypeDesc d = VtType(VT_USERDEFINED);
         d.hrefType = 0x7777;
         return d;
       }(),
       VT_ERROR, 0, 0, 0},
      {"pointer without a target", VtType(VT_PTR), VT_ERROR, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TypeSpec spec = Resolve(c.desc);
    EXPECT_EQ(spec.vt, c.vt);
    EXPECT_EQ(spec.flags, c.flags);
    EXPECT_EQ(spec.pointerDepth, c.pointerDepth);
    EXPECT_EQ(spec.enumRef, c.enumRef);
  }
}

TEST_F(ResolveTypeTest, UnreadableReferenceEndsAsErrorAndGivesEverythingBack) {
  // The number picks out which call fails, counted over the whole test: the first Resolve makes
  // call 1 and the next makes call 2.
  tb.FailOn(TypeCall::kGetRefTypeInfo, 1);
  EXPECT_EQ(Resolve(style.Ref()).vt, VT_ERROR);
  tb.FailOn(TypeCall::kGetRefTypeInfo, 2, kOk);  // succeeds with no description
  EXPECT_EQ(Resolve(style.Ref()).vt, VT_ERROR);
  // Still call 1 here, because both earlier resolutions stopped before asking for attributes. This
  // time the reference opens and is then held while the failure is handled.
  tb.FailOn(TypeCall::kGetTypeAttr, 1);
  TypeSpec spec = Resolve(style.Ref());
  EXPECT_EQ(spec.vt, VT_ERROR);
  // A leftover flag would present a failed type as an enumeration.
  EXPECT_EQ(spec.flags & kTypeEnum, 0u);
}

TEST_F(ResolveTypeTest, AliasesInALoopEndAsError) {
  TypeNode& first = tb.Alias("First", VtType(VT_I4));
  TypeNode& second = tb.Alias("Second", first.Ref());
  // Shows that a plain chain, Second to First to I4, resolves, so the error below comes from the
  // loop and not from the chain's length.
  EXPECT_EQ(Resolve(second.Ref()).vt, VT_I4);
  // No well-formed library has this; a broken one must not exhaust the stack.
  first.AliasTarget(second.Ref());
  EXPECT_EQ(Resolve(second.Ref()).vt, VT_ERROR);
}

// Only the value type of the return can be set. An optional count of -1 stands for a variable
// argument list, as in the row of that name below.
MemberInfo MemberOf(std::uint16_t ret, std::vector<TypeSpec> params, std::int16_t optional = 0) {
  MemberInfo m;
  m.returnType.vt = ret;
  m.optionalCount = optional;
  for (TypeSpec& t : params) {
    m.params.emplace_back();
    m.params.back().type = t;
  }
  return m;
}

TypeSpec Spec(std::uint16_t vt, int depth = 0, std::uint32_t flags = 0) {
  TypeSpec t;
  t.vt = vt;
  t.pointerDepth = depth;
  t.flags = flags;
  return t;
}

// Events are judged more strictly than methods: variants, strings by reference, returned strings,
// fonts and pictures pass for a method and fail for an event. One bad value refuses the whole
// member, as the "unresolved" row shows with a good I4 beside a VT_ERROR.
TEST(TypeSupport, JudgesMethodsAndEventsByTheirValueTypes) {
  struct Case {
    const char* what;
    MemberInfo member;
    bool asMethod;
    bool asEvent;
  } cases[] = {
      {"no values", MemberOf(VT_VOID, {}), true, true},
      {"variant parameter", MemberOf(VT_VOID, {Spec(VT_VARIANT)}), true, false},
      {"integer out through a pointer", MemberOf(VT_VOID, {Spec(VT_I4, 1)}), true, true},
      {"pointer to pointer", MemberOf(VT_VOID, {Spec(VT_I4, 2)}), false, false},
      {"string by reference", MemberOf(VT_VOID, {Spec(VT_BSTR, 1)}), true, false},
      {"string by value", MemberOf(VT_VOID, {Spec(VT_BSTR)}), true, true},
      {"returns a string", MemberOf(VT_BSTR, {}), true, false},
      {"returns an integer", MemberOf(VT_I4, {}), true, true},
      {"colour", MemberOf(VT_VOID, {Spec(VT_UI4, 0, kTypeColor)}), true, true},
      {"font parameter", MemberOf(VT_VOID, {Spec(VT_DISPATCH, 0, kTypeFont)}), true, false},
      {"picture by reference", MemberOf(VT_VOID, {Spec(VT_DISPATCH, 1, kTypePicture)}), true,
       false},
      {"plain dispatch", MemberOf(VT_VOID, {Spec(VT_DISPATCH)}), false, false},
      {"unknown", MemberOf(VT_UNKNOWN, {}), false, false},
      {"64-bit integer", MemberOf(VT_VOID, {Spec(VT_I8)}), false, false},
      {"decimal", MemberOf(VT_VOID, {Spec(VT_DECIMAL)}), false, false},
      {"unresolved", MemberOf(VT_VOID, {Spec(VT_I4), Spec(VT_ERROR)}), false, false},
      {"variable argument list", MemberOf(VT_VOID, {Spec(VT_I4)}, -1), false, false},
      {"optional parameters", MemberOf(VT_VOID, {Spec(VT_I4)}, 1), true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(IsMemberSupported(c.member), c.asMethod);
    EXPECT_EQ(IsEventSupported(c.member), c.asEvent);
  }
}

// The role matters: an I4 with one pointer level passes as an event's parameter but not as its
// return value. A font may have depth 1, a reference to the object pointer, but not 2.
TEST(TypeSupport, ReturnValuesOfEventsTakeNoPointer) {
  EXPECT_TRUE(IsSupportedEventType(Spec(VT_I4, 1), EventValueRole::Parameter));
  EXPECT_FALSE(IsSupportedEventType(Spec(VT_I4, 1), EventValueRole::ReturnValue));
  EXPECT_FALSE(IsSupportedEventType(Spec(VT_BSTR), EventValueRole::ReturnValue));
  EXPECT_TRUE(IsSupportedValueType(Spec(VT_DISPATCH, 1, kTypeFont)));
  EXPECT_FALSE(IsSupportedValueType(Spec(VT_DISPATCH, 2, kTypeFont)));
}

TEST(TypeSupport, StockNamesCoverTheStandardIdentifiersOnly) {
  struct Case {
    MemberId id;
    const char* name;  // null: no stock name
  } cases[] = {
      {-500, "自动调节尺寸"}, {-517, "文本"},  {-555, "删除项目"}, {-600, "组件被单击"},
      {-612, "上键换为下键"}, {-506, nullptr}, {-530, nullptr},    {-549, nullptr},
      {-610, nullptr},        {-556, nullptr}, {0, nullptr},       {1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // The marker shows that a refused id leaves the caller's string untouched.
    std::string name = "unchanged";
    EXPECT_EQ(StockName(c.id, &name), c.name != nullptr);
    EXPECT_EQ(name, c.name ? c.name : "unchanged");
  }
  int known = 0;
  std::string name;
  // Each true adds 1, so a stock name added or dropped anywhere from -700 to 0 changes the total,
  // even for ids the table above does not list.
  for (MemberId id = -700; id <= 0; ++id) known += StockName(id, &name);
  EXPECT_EQ(known, 65);
}

}  // namespace
}  // namespace ocx
