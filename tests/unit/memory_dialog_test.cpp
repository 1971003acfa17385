// The translation memory dialog, opened from step 1 of the wizard: what it
// lists and finds, what the user mends in it, and that the memory file
// changes only when the user confirms.
#include <gtest/gtest.h>

#include "app/memory_dialog.h"
#include "app/wizard_dialog.h"
#include "resources/resource_ids.h"
#include "unit/package_test_support.h"

namespace ocx {
namespace {

using namespace testing_support;

const std::string kMemory = "C:\\Program Files\\ocxwrap\\vextrin.log";
const std::string kCsv = "C:\\work\\memory.csv";
const char kStart[] =
    "##ZoomOut = 缩放输出\r\n\r\n\r\n"
    "##onmouseout = 鼠标输出\r\n鼠标离开时\r\n\r\n"
    "##Index = 索引\r\n\r\n\r\n";

class MemoryDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    p.files.Put(kMemory, kStart);
    wizard = std::make_unique<WizardDialog>(p.platform);
    window = p.ui.Open(*wizard);
  }
  // Clicks the step's button; `script` works the dialog while it is open.
  void OpenMemoryDialog(HeadlessUi::ModalScript script) {
    p.ui.QueueModal(std::move(script));
    window->Click(IDC_MEMORY);
  }

  HeadlessPlatform p;
  std::unique_ptr<WizardDialog> wizard;
  std::unique_ptr<HeadlessWindow> window;
};

using Texts = std::vector<std::string>;

TEST_F(MemoryDialogTest, FindsRenamesAndDeletesAndWritesOnlyWhenConfirmed) {
  OpenMemoryDialog([this](HeadlessWindow& d) {
    EXPECT_EQ(d.Caption(), "翻译记忆");
    EXPECT_EQ(d.Text(IDC_MEMORY_PATH), "翻译记忆文件：" + kMemory);
    EXPECT_EQ(d.ListTexts(IDC_MEMORY_LIST),
              (Texts{"ZoomOut = 缩放输出", "onmouseout = 鼠标输出", "Index = 索引"}));
    EXPECT_EQ(d.Text(IDC_MEMORY_COUNT), "共 3 条");
    EXPECT_EQ(d.FocusedControl(), IDC_MEMORY_SEARCH);

    // Found by key in any case, or by the Chinese text; the selection stays
    // on its entry while that is shown.
    d.SelectListItem(IDC_MEMORY_LIST, 1);
    EXPECT_EQ(d.Text(IDC_MEMORY_NAME), "鼠标输出");
    EXPECT_EQ(d.Text(IDC_MEMORY_DESCRIPTION), "鼠标离开时");
    d.Type(IDC_MEMORY_SEARCH, "OUT");
    EXPECT_EQ(d.ListTexts(IDC_MEMORY_LIST), (Texts{"ZoomOut = 缩放输出", "onmouseout = 鼠标输出"}));
    EXPECT_EQ(d.ListSelection(IDC_MEMORY_LIST), 1);
    EXPECT_EQ(d.Text(IDC_MEMORY_COUNT), "共 3 条，找到 2 条");
    d.Type(IDC_MEMORY_NAME, "鼠标移出");
    d.Type(IDC_MEMORY_DESCRIPTION, "鼠标移出组件时");
    EXPECT_EQ(d.ListText(IDC_MEMORY_LIST, 1), "onmouseout = 鼠标移出");

    d.Type(IDC_MEMORY_SEARCH, "输出");
    EXPECT_EQ(d.ListTexts(IDC_MEMORY_LIST), (Texts{"ZoomOut = 缩放输出"}));
    d.Click(IDC_MEMORY_DELETE);
    EXPECT_TRUE(d.ListTexts(IDC_MEMORY_LIST).empty());
    EXPECT_FALSE(d.IsControlEnabled(IDC_MEMORY_DELETE));
    EXPECT_FALSE(d.IsControlEnabled(IDC_MEMORY_NAME));
    d.Type(IDC_MEMORY_SEARCH, "");
    EXPECT_EQ(d.ListTexts(IDC_MEMORY_LIST), (Texts{"onmouseout = 鼠标移出", "Index = 索引"}));
    EXPECT_EQ(d.Text(IDC_MEMORY_COUNT), "共 2 条；已修改，按“确定”后写入翻译记忆文件");

    d.PressEnter();  // in the search box: no confirmation
    EXPECT_FALSE(d.HasEnded());
    // Another program writes the memory meanwhile: its entry stays.
    p.files.Put(kMemory, std::string(kStart) + "##Top = 顶端\r\n\r\n\r\n");
    d.Click(IDC_MEMORY_OK);
  });
  const std::string written =
      "##onmouseout = 鼠标移出\r\n鼠标移出组件时\r\n\r\n##Index = 索引\r\n\r\n\r\n"
      "##Top = 顶端\r\n\r\n\r\n";
  EXPECT_EQ(p.files.Get(kMemory), written);
  EXPECT_NE(p.files.Get(kMemory + ".bak").find("##ZoomOut"), std::string::npos);
  EXPECT_EQ(wizard->Memory().Entries().Find("ZoomOut"), -1) << "the memory itself changed too";
  EXPECT_GE(wizard->Memory().Entries().Find("Top"), 0) << "and took in the other's entry";

  // Closing the wizard keeps the same memory.
  window->CloseBox();
  EXPECT_EQ(p.files.Get(kMemory), written);
}

TEST_F(MemoryDialogTest, CancellingGivesUpTheChangesOnlyWhenTheUserSaysSo) {
  OpenMemoryDialog([this](HeadlessWindow& d) {
    d.SelectListItem(IDC_MEMORY_LIST, 2);
    d.Click(IDC_MEMORY_DELETE);
    EXPECT_EQ(d.ListSelection(IDC_MEMORY_LIST), 1) << "the last one is selected after the last";
    p.ui.QueueAnswer(Answer::No);
    d.PressEscape();
    EXPECT_FALSE(d.HasEnded());
    p.ui.QueueAnswer(Answer::Yes);
    d.Click(IDC_CLOSE);
  });
  EXPECT_EQ(p.ui.MessageTexts(), (Texts(2, "对翻译记忆的修改还没有写入，请问是否放弃这些修改？")));
  EXPECT_EQ(p.files.Get(kMemory), kStart);
  EXPECT_FALSE(p.files.Has(kMemory + ".bak"));
  EXPECT_EQ(wizard->Memory().Entries().Count(), 3);

  // Without changes, nothing is asked and nothing written, OK or not.
  p.ui.ClearLog();
  OpenMemoryDialog([](HeadlessWindow& d) { d.Click(IDC_MEMORY_OK); });
  OpenMemoryDialog([](HeadlessWindow& d) { d.PressEscape(); });
  EXPECT_TRUE(p.ui.messages.empty());
  EXPECT_FALSE(p.files.Has(kMemory + ".bak"));
}

// The same spreadsheet file as the console's: exported as the list stands,
// imported into the list, and a file with a bad line imports nothing.
TEST_F(MemoryDialogTest, ExportsAndImportsTheSpreadsheetFile) {
  p.files.Put("C:\\work\\bad.csv", "Top,顶端\r\nLeft,\"左边\r\n");
  OpenMemoryDialog([this](HeadlessWindow& d) {
    d.Type(IDC_MEMORY_NAME, "缩小");
    p.ui.QueueFile(kCsv);
    d.Click(IDC_MEMORY_EXPORT);
    EXPECT_EQ(p.files.Get(kCsv),
              "\xEF\xBB\xBF" + FromGbk("UTF-8",
                                       "key,name,description\r\nZoomOut,缩小,\r\n"
                                       "onmouseout,鼠标输出,鼠标离开时\r\nIndex,索引,\r\n"));
    EXPECT_FALSE(p.ui.fileDialogs.back().filter.empty());

    p.ui.QueueFile("C:\\work\\bad.csv");
    d.Click(IDC_MEMORY_IMPORT);
    EXPECT_EQ(d.ListCount(IDC_MEMORY_LIST), 3);

    p.files.Put(kCsv, FromGbk("UTF-8", "key,name,description\r\nIndex,序号,下标\r\nTop,顶端,\r\n"));
    p.ui.QueueFile(kCsv);
    d.Click(IDC_MEMORY_IMPORT);
    EXPECT_EQ(d.ListTexts(IDC_MEMORY_LIST),
              (Texts{"ZoomOut = 缩小", "onmouseout = 鼠标输出", "Index = 序号", "Top = 顶端"}));
    EXPECT_EQ(p.files.Get(kMemory), kStart) << "not before OK";
    d.Click(IDC_MEMORY_OK);
  });
  const Texts messages = p.ui.MessageTexts();
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0], "已导出 3 条到 " + kCsv + "（带BOM的UTF-8）。");
  EXPECT_EQ(messages[1], "文件 C:\\work\\bad.csv 第 2 行的引号没有结束。没有导入任何一行。");
  EXPECT_EQ(
      messages[2],
      "已从 " + kCsv + " 导入：新增 1 条，替换 1 条，不变 0 条。\r\n按“确定”后写入翻译记忆文件。");
  EXPECT_EQ(p.files.Get(kMemory),
            "##ZoomOut = 缩小\r\n\r\n\r\n##onmouseout = 鼠标输出\r\n鼠标离开时\r\n\r\n"
            "##Index = 序号\r\n下标\r\n\r\n##Top = 顶端\r\n\r\n\r\n");
}

}  // namespace
}  // namespace ocx
