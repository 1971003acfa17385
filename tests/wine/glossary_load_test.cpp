// The shipped glossary under Wine: how much of a real control arrives named
// the first time, that the memory still wins, that without the file the
// rows are as without a glossary, and the share of named rows over every
// class of the HTML library.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "fixtures/register.h"
#include "naming/glossary.h"
#include "naming/translation_memory.h"
#include "platform/win32/control_factory_win.h"
#include "platform/win32/file_win.h"
#include "platform/win32/system_win.h"
#include "platform/win32/text_win.h"
#include "typemodel/load_control.h"
#include "wine/tlb_standin.h"

namespace ocx {
namespace {

// The tests that load one control all ask for this class id and assert that the load succeeded, so
// they fail on a system where the control cannot be loaded.
const char kWebBrowserClsid[] = "{8856F961-340A-11D0-A96B-00C04FD705A2}";
// Counting and both row comparisons loop over this list; a kind left out here would be neither
// counted nor compared.
const MemberKind kKinds[] = {MemberKind::Property, MemberKind::Event, MemberKind::Method,
                             MemberKind::Constant};

// Row counts are kept rather than percentages so that shares can be added: 1 of 2 plus 1 of 8
// becomes 2 of 10, 20%, not the mean of 50% and 12.5%. An empty share reports 0% instead of
// dividing by zero.
struct Share {
  int named = 0;
  int total = 0;
  double Percent() const { return total ? 100.0 * named / total : 0.0; }
  void Add(const Share& other) {
    named += other.named;
    total += other.total;
  }
};

// Named rows of a document: member rows (properties, events, methods),
// parameter rows and constant rows.
struct Shares {
  Share members, parameters, constants;
  void Add(const Shares& other) {
    members.Add(other.members);
    parameters.Add(other.parameters);
    constants.Add(other.constants);
  }
  // Starts from a copy, so the three separate shares keep their own counts.
  Share All() const {
    Share all = members;
    all.Add(parameters);
    all.Add(constants);
    return all;
  }
};

Shares Count(const Document& document) {
  Shares shares;
  for (MemberKind kind : kKinds) {
    for (const TableRow& row : document.table[kind]) {
      // The kind is tested first, so a constant row is counted as a constant whatever its member
      // pointer holds. In the other kinds a row without a member is a parameter row.
      Share& share = kind == MemberKind::Constant ? shares.constants
                     : row.member                 ? shares.members
                                                  : shares.parameters;
      ++share.total;
      share.named += !row.name.empty();
    }
  }
  return shares;
}

void Print(const char* what, const Shares& s) {
  std::printf(
      "%s: members %d/%d (%.1f%%), parameters %d/%d (%.1f%%), constants %d/%d (%.1f%%), all "
      "%.1f%%\n",
      what, s.members.named, s.members.total, s.members.Percent(), s.parameters.named,
      s.parameters.total, s.parameters.Percent(), s.constants.named, s.constants.total,
      s.constants.Percent(), s.All().Percent());
}

// The short key of a row: the part after its last dot.
std::string ShortKeyOf(std::string_view key) {
  // Without a dot, find_last_of gives npos, and npos + 1 wraps to 0, so the whole key comes back.
  // "A.B" gives "B".
  return std::string(key.substr(key.find_last_of('.') + 1));
}

class GlossaryUnderWine : public ::testing::Test {
 protected:
  // Runs once for the whole suite. The result is kept because OleUninitialize may only balance a
  // successful OleInitialize; S_FALSE, for a thread already initialized, counts as success too.
  static void SetUpTestSuite() { oleStarted_ = SUCCEEDED(OleInitialize(nullptr)); }
  static void TearDownTestSuite() {
    if (oleStarted_) OleUninitialize();
  }
  // gtest builds a new fixture for each test, so names remembered in one test stay in that test's
  // own memory object.
  void SetUp() override {
    ASSERT_TRUE(oleStarted_);
    // No memory file: the folder of the test program has none by that name.
    memory.Open(Narrow(fixture::BinDirectory()) + "glossary-test-no-memory.log");
    glossary.Open(Narrow(fixture::BinDirectory()) + kGlossaryFileName);
  }

  // The tests pass the memory as `suggestions` and a glossary as `fallback`; a null `fallback`
  // gives the baseline that the glossary's effect is measured against.
  LoadedControl Load(const std::string& clsid, const NameSuggestions* suggestions,
                     const NameSuggestions* fallback) {
    return LoadControl(ControlPorts{controls, files}, clsid, suggestions, fallback);
  }

  // Both documents have the same rows; `with` keeps every text of `without`
  // and only fills what it left empty.
  static void ExpectOnlyGapsFilled(const Document& without, const Document& with) {
    for (MemberKind kind : kKinds) {
      const TranslationKind& a = without.table[kind];
      const TranslationKind& b = with.table[kind];
      // The loop below indexes both tables by the same row number, so unequal counts must stop
      // here. The ASSERT leaves only this helper; the calling test goes on with the failure
      // recorded.
      ASSERT_EQ(a.RowCount(), b.RowCount());
      for (int r = 0; r < a.RowCount(); ++r) {
        SCOPED_TRACE(a.Row(r).key);
        EXPECT_EQ(a.Row(r).key, b.Row(r).key);
        // Compared even where a name was filled in: a suggested text must not change the row's
        // state.
        EXPECT_EQ(a.Row(r).state, b.Row(r).state);
        // An empty name may stay empty or become anything, but a name already present must come
        // back unchanged.
        if (!a.Row(r).name.empty()) {
          EXPECT_EQ(a.Row(r).name, b.Row(r).name);
        }
        if (!a.Row(r).description.empty()) {
          EXPECT_EQ(a.Row(r).description, b.Row(r).description);
        }
      }
    }
  }

  static bool oleStarted_;
  Win32Controls controls;
  Win32Files files;
  Win32System system;
  // Members are constructed in declaration order, so `files` and `system` must stay above the two
  // objects built from them.
  TranslationMemory memory{files, system};
  Glossary glossary{files, system};
};

bool GlossaryUnderWine::oleStarted_ = false;

TEST_F(GlossaryUnderWine, TheWebBrowserControlArrivesMostlyNamed) {
  // Fails early, showing the path, when the glossary was not found or is too small for the
  // percentages below to mean anything.
  ASSERT_GT(glossary.Entries().Count(), 1500) << glossary.Path();
  LoadedControl without = Load(kWebBrowserClsid, &memory, nullptr);
  LoadedControl with = Load(kWebBrowserClsid, &memory, &glossary);
  ASSERT_TRUE(without.outcome.ok()) << without.outcome.message;
  ASSERT_TRUE(with.outcome.ok()) << with.outcome.message;
  const Shares before = Count(without.document);
  const Shares after = Count(with.document);
  Print("web browser control without the glossary", before);
  Print("web browser control with the glossary", after);
  // The bounds are inclusive, so 7 named of 10 passes. A control with no member rows would give 0%
  // and fail.
  EXPECT_GE(after.members.Percent(), 70.0);
  EXPECT_GE(after.parameters.Percent(), 50.0);
  ExpectOnlyGapsFilled(without.document, with.document);
}

TEST_F(GlossaryUnderWine, TheMemoryWinsOverTheGlossary) {
  LoadedControl first = Load(kWebBrowserClsid, &memory, &glossary);
  ASSERT_TRUE(first.outcome.ok()) << first.outcome.message;
  // A member and a parameter the glossary names.
  std::string member, parameter;
  // Takes the first member row and the first parameter row whose name is exactly what the glossary
  // suggests for the short key. Rows named in another way are skipped, since they would not show
  // the memory overriding a glossary entry.
  for (const TableRow& row : first.document.table[MemberKind::Method]) {
    std::string name, description;
    if (row.name.empty() || !glossary.Suggest(ShortKeyOf(row.key), &name, &description) ||
        name != row.name)
      continue;
    std::string& slot = row.member ? member : parameter;
    if (slot.empty()) slot = std::string(row.key);
  }
  ASSERT_FALSE(member.empty());
  ASSERT_FALSE(parameter.empty());
  // Remembered under the short key, the one the glossary was asked with; the next load sees it
  // without a save because it gets the same memory object.
  memory.Remember(ShortKeyOf(member), "记忆的成员", "记忆的说明");
  memory.Remember(ShortKeyOf(parameter), "记忆的参数", "");
  LoadedControl again = Load(kWebBrowserClsid, &memory, &glossary);
  ASSERT_TRUE(again.outcome.ok()) << again.outcome.message;
  const TranslationKind& methods = again.document.table[MemberKind::Method];
  // Rows are found by full key, and a negative index must stop the test before it reaches Row().
  ASSERT_GE(methods.FindRow(member), 0);
  ASSERT_GE(methods.FindRow(parameter), 0);
  EXPECT_EQ(methods.Row(methods.FindRow(member)).name, "记忆的成员");
  EXPECT_EQ(methods.Row(methods.FindRow(member)).description, "记忆的说明");
  EXPECT_EQ(methods.Row(methods.FindRow(parameter)).name, "记忆的参数");
}

TEST_F(GlossaryUnderWine, WithoutTheFileTheRowsAreAsWithoutAGlossary) {
  Glossary removed(files, system);
  // A separate glossary is opened on a path in a missing folder, leaving the fixture's loaded one
  // out of this test.
  removed.Open(Narrow(fixture::BinDirectory()) + "no-such-folder\\" + kGlossaryFileName);
  EXPECT_EQ(removed.Entries().Count(), 0);
  LoadedControl plain = Load(kWebBrowserClsid, &memory, nullptr);
  LoadedControl loaded = Load(kWebBrowserClsid, &memory, &removed);
  ASSERT_TRUE(plain.outcome.ok()) << plain.outcome.message;
  ASSERT_TRUE(loaded.outcome.ok()) << loaded.outcome.message;
  // Stricter than ExpectOnlyGapsFilled: an empty name that became filled would pass there but
  // fails here.
  for (MemberKind kind : kKinds) {
    const TranslationKind& a = plain.document.table[kind];
    const TranslationKind& b = loaded.document.table[kind];
    ASSERT_EQ(a.RowCount(), b.RowCount());
    for (int r = 0; r < a.RowCount(); ++r) {
      SCOPED_TRACE(a.Row(r).key);
      EXPECT_EQ(a.Row(r).key, b.Row(r).key);
      EXPECT_EQ(a.Row(r).name, b.Row(r).name);
      EXPECT_EQ(a.Row(r).description, b.Row(r).description);
      EXPECT_EQ(a.Row(r).state, b.Row(r).state);
    }
  }
}

// Every class of the HTML library, served by the stand-in: the share of
// named rows with and without the glossary.
TEST_F(GlossaryUnderWine, ShareOfNamedRowsOverTheHtmlLibrary) {
  const std::wstring tlb = fixture::SystemFile(L"mshtml.tlb");
  // Must outlive the loop below, whose loads are served through it.
  fixture::ScopedStandIn standIn(tlb);
  ASSERT_EQ(standIn.result(), S_OK);
  const auto classes = standIn.classes();
  ASSERT_FALSE(classes.empty());
  Shares before, after;
  int loaded = 0;
  for (const fixture::StandInClass& entry : classes) {
    SCOPED_TRACE(Narrow(entry.name));
    LoadedControl without = Load(Narrow(entry.clsid), &memory, nullptr);
    LoadedControl with = Load(Narrow(entry.clsid), &memory, &glossary);
    // A class may fail to load, but then it must fail both ways; the glossary must not decide
    // whether a control loads. Such classes are left out of both sums.
    ASSERT_EQ(without.outcome.ok(), with.outcome.ok());
    if (!with.outcome.ok()) continue;
    ++loaded;
    ExpectOnlyGapsFilled(without.document, with.document);
    before.Add(Count(without.document));
    after.Add(Count(with.document));
  }
  std::printf("html library: %d of %d served classes loaded\n", loaded,
              static_cast<int>(classes.size()));
  Print("html library without the glossary", before);
  Print("html library with the glossary", after);
  ASSERT_GT(loaded, 0);
  // Counts can be compared directly because the row totals were checked to be equal class by
  // class; one more named row is enough.
  EXPECT_GT(after.All().named, before.All().named);
}

}  // namespace
}  // namespace ocx
