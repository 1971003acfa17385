// The translation memory file beside the executable: read at start-up, fed
// by saved packages, written back at exit.
#include <gtest/gtest.h>

#include "package/translation_memory.h"
#include "unit/package_test_support.h"

namespace ocx {
namespace {

using namespace testing_support;

const char kMemory[] = "C:\\Program Files\\ocxwrap\\vextrin.log";

class MemoryTest : public ::testing::Test {
 protected:
  HeadlessPlatform p;
  std::unique_ptr<WizardDialog> dlg;
  std::unique_ptr<HeadlessWindow> window;

  void Start() {
    dlg = std::make_unique<WizardDialog>(p.platform);
    window = p.ui.Open(*dlg);
  }
  void Exit() {
    window->CloseBox();
    ASSERT_TRUE(window->IsDestroyed());
  }
  std::vector<std::string> Keys() const { return dlg->memory.keys; }
};

TEST_F(MemoryTest, NoFileGivesAnEmptyMemoryAndAnEmptyFileAtExit) {
  Start();
  EXPECT_EQ(dlg->memoryPath, kMemory);
  EXPECT_EQ(dlg->memory.Count(), 0);
  Exit();
  ASSERT_TRUE(p.files.Has(kMemory));
  EXPECT_EQ(p.files.Get(kMemory), "");
}

TEST_F(MemoryTest, ReadsHandEditedFilesAndWritesThemBackNormalised) {
  p.files.Put(kMemory,
              "stray text before any entry\r\n"
              "##Caption = 标题\r\n组件上显示的文本。\r\n\r\n"
              "##Caption = 第二个\r\n被丢弃\r\n"
              "## no equals sign\r\n"
              "##Index = 索引\n  第一行\n@@ ends the description\n"
              "##Value = 值\r\n两行\r\n说明\r\n"
              "##Last = 末");
  Start();
  EXPECT_EQ(Keys(), (std::vector<std::string>{"Caption", "", "Index", "Value", "Last"}));
  EXPECT_EQ(dlg->memory.names, (std::vector<std::string>{"标题", "", "索引", "值", "末"}));
  EXPECT_EQ(dlg->memory.descriptions,
            (std::vector<std::string>{"组件上显示的文本。", "", "第一行", "两行\r\n说明", ""}));
  EXPECT_EQ(dlg->memory.Find("Index"), 2);
  EXPECT_EQ(dlg->memory.Find("index"), -1);
  Exit();
  EXPECT_EQ(p.files.Get(kMemory),
            "##Caption = 标题\r\n组件上显示的文本。\r\n\r\n"
            "## = \r\n\r\n\r\n"
            "##Index = 索引\r\n第一行\r\n\r\n"
            "##Value = 值\r\n两行\r\n说明\r\n\r\n"
            "##Last = 末\r\n\r\n\r\n");
}

TEST_F(MemoryTest, RememberingReplacesBothTextsAndIgnoresEmptyItems) {
  p.files.Put(kMemory, "##Caption = 标题\r\n说明\r\n\r\n##Index = 索引\r\n\r\n");
  Start();
  dlg->RememberTranslation("Caption", "", "只有说明");
  dlg->RememberTranslation("Index", "", "");
  dlg->RememberTranslation("Value", "值", "");
  EXPECT_EQ(Keys(), (std::vector<std::string>{"Caption", "Index", "Value"}));
  EXPECT_EQ(dlg->memory.names, (std::vector<std::string>{"", "索引", "值"}));
  EXPECT_EQ(dlg->memory.descriptions, (std::vector<std::string>{"只有说明", "", ""}));
}

TEST_F(MemoryTest, SavedItemsAreOfferedToTheNextControlButNotWhileReadingAPackage) {
  GaugeControl gauge(p);
  Start();
  dlg->component.clsid = kGaugeClsid;
  ASSERT_TRUE(dlg->LoadControl(kGaugeClsid));
  int param = RowOf(dlg->table, MemberKind::Event, "_DGaugeEvents.Changed.NewValue");
  ASSERT_GE(param, 0);
  dlg->table[MemberKind::Event].names[static_cast<std::size_t>(param)] = "新数值";
  dlg->table[MemberKind::Event].descriptions[static_cast<std::size_t>(param)] = "改变后的值";
  p.ui.QueueFile("C:\\work\\gauge.opk");
  ASSERT_TRUE(dlg->SavePackage());
  EXPECT_EQ(Keys(), std::vector<std::string>{"NewValue"});  // nothing else had a text
  Exit();

  // Another control with a parameter of the same name, in the next run.
  TypeBuilder other("MeterLib");
  TypeNode& meter = other.Dispatch("_DMeter");
  meter.Method("Set", 1).Param("NewValue", VtType(VT_I4));
  TypeNode& cls = other.CoClass("Meter").Implements(meter, kImplTypeDefault);
  const char* meterClsid = "{11111111-2222-3333-4444-555555555555}";
  other.RegisterControl(p.controls, meterClsid, "Meter", cls);
  Start();
  dlg->component.clsid = meterClsid;
  ASSERT_TRUE(dlg->LoadControl(meterClsid));
  int row = RowOf(dlg->table, MemberKind::Method, "_DMeter.Set.NewValue");
  ASSERT_GE(row, 0);
  EXPECT_EQ(dlg->table[MemberKind::Method].names[static_cast<std::size_t>(row)], "新数值");
  EXPECT_EQ(dlg->table[MemberKind::Method].descriptions[static_cast<std::size_t>(row)],
            "改变后的值");

  // Reading a package that does not mention the parameter: no suggestion.
  p.files.Put("C:\\work\\bare.opk",
              std::string("@@ TolvanOCX组件包装支持库\r\n@@ CLSID = ") + kGaugeClsid + "\r\n");
  p.ui.QueueFile("C:\\work\\bare.opk");
  dlg->LoadPackage();
  ASSERT_EQ(dlg->component.clsid, kGaugeClsid);
  param = RowOf(dlg->table, MemberKind::Event, "_DGaugeEvents.Changed.NewValue");
  EXPECT_EQ(dlg->table[MemberKind::Event].names[static_cast<std::size_t>(param)], "");
}

TEST_F(MemoryTest, FailedWriteAtExitKeepsTheOldFile) {
  const std::string old = "##Caption = 标题\r\n说明\r\n\r\n";
  p.files.Put(kMemory, old);
  Start();
  dlg->RememberTranslation("Index", "索引", std::string(200, 'x'));
  p.files.failWriteAfter = 10;
  Exit();
  EXPECT_EQ(p.files.Get(kMemory), old);
}

TEST_F(MemoryTest, FileUnreadableAtStartIsMergedIntoOrLeftAlone) {
  const std::string old = "##Caption = 标题\r\n说明\r\n\r\n##Index = 索引\r\n\r\n\r\n";
  // Still unreadable at exit: untouched.
  p.files.Put(kMemory, old);
  p.files.MakeUnreadable(kMemory);
  Start();
  EXPECT_EQ(dlg->memory.Count(), 0);
  dlg->RememberTranslation("Value", "值", "");
  Exit();
  p.files.unreadable.clear();
  EXPECT_EQ(p.files.Get(kMemory), old);

  // Readable again by then: this run's entries merged into what it holds.
  p.files.MakeUnreadable(kMemory);
  Start();
  p.files.unreadable.clear();
  dlg->RememberTranslation("Index", "序号", "新说明");
  dlg->RememberTranslation("Value", "值", "");
  Exit();
  EXPECT_EQ(
      p.files.Get(kMemory),
      "##Caption = 标题\r\n说明\r\n\r\n##Index = 序号\r\n新说明\r\n\r\n##Value = 值\r\n\r\n\r\n");
}

}  // namespace
}  // namespace ocx
