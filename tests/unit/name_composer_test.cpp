// Composing Chinese names from word tables: the split of a name into words,
// the order rules, type prefixes of parameters, the prefix an enumeration's
// constants share, and the shipped tables on names users meet.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "typemodel/name_composer.h"

namespace ocx {
namespace {

// A small table with one word of every class.
const char kTables[] =
    "# english\tchinese\tclass\tleading\r\n"
    "get\t取\td\r\n"
    "open\t打开\td\r\n"
    "check\t检查\td\r\n"
    "checked\t已选中\ta\t选中\r\n"
    "-ed\t已\tx\r\n"
    "no\t无\tn\t不\r\n"
    "not\t非\tn\t未\r\n"
    "re-\t重新\tx\r\n"
    "un-\t取消\tx\t未\r\n"
    "set\t置\r\n"
    "element\t元素\r\n"
    "elements\t元素\r\n"
    "tag\t标签\r\n"
    "name\t名称\r\n"
    "value\t值\r\n"
    "navigate\t导航\r\n"
    "copy\t复制\r\n"
    "command\t命令\r\n"
    "query\t查询\r\n"
    "enabled\t允许\ta\r\n"
    "modified\t已修改\ta\t修改\r\n"
    "date\t日期\r\n"
    "visible\t可视\ta\r\n"
    "by\t按\tp\r\n"
    "from\t从\tp\r\n"
    "to\t到\tf\t转为\r\n"
    "move\t移动\r\n"
    "point\t点\r\n"
    "of\t\tg\r\n"
    "number\t数值\r\n"
    "number of\t数\tg\r\n"
    "items\t项目\r\n"
    "before\t之前\tt\r\n"
    "after\t之后\tt\r\n"
    "is\t是否\tq\r\n"
    "has\t是否有\tq\r\n"
    "on\t\te\t时\r\n"
    "max\t最大\tm\r\n"
    "arg\t\tm\r\n"
    "mouse\t鼠标\r\n"
    "over\t经过\r\n"
    "mouse over\t鼠标悬停\r\n"
    "read\t读\r\n"
    "only\t仅\r\n"
    "readonly\t只读\r\n"
    "xml\tXML\tn\tXML文本\r\n"
    "url\tURL\r\n"
    "http\tHTTP\r\n"
    "request\t请求\r\n"
    "child\t子节点\r\n"
    "hwnd\t窗口句柄\r\n"
    "flags\t标志\r\n"
    "l\t\th\r\n"
    "pbstr\t\th\r\n"
    "h\t\th\r\n"
    "bad line without a tab\r\n"
    "odd\t怪\tz\r\n";

struct Case {
  const char* name;
  NameRole role;
  const char* chinese;  // null: not composed
};

TEST(NameComposerTest, PutsTheWordsInChineseOrder) {
  NameComposer composer;
  ASSERT_TRUE(composer.Load(kTables));
  const Case cases[] = {
      {"getElementsByTagName", NameRole::Member, "按标签名称取元素"},
      {"getValueFromName", NameRole::Member, "从名称取值"},
      {"BeforeNavigate2", NameRole::Member, "导航之前2"},
      {"onbeforecopy", NameRole::Member, "复制之前"},
      {"onaftercopy", NameRole::Member, "复制之后"},
      {"onmouseover", NameRole::Member, "鼠标悬停"},  // a phrase beats its words
      {"IsVisible", NameRole::Member, "是否可视"},
      {"isElementVisible", NameRole::Member, "元素是否可视"},
      {"hasChild", NameRole::Member, "是否有子节点"},
      {"queryCommandEnabled", NameRole::Member, "查询命令是否允许"},
      {"toXML", NameRole::Member, "转为XML"},
      {"moveTo", NameRole::Member, "移动到"},
      {"moveToPoint", NameRole::Member, "移动到点"},
      {"itemsToGet", NameRole::Member, "要取的项目"},  // what a thing is for
      {"WindowsElement", NameRole::Member, "Windows元素"},
      {"numberOfItems", NameRole::Member, "项目数"},
      {"getNumberOfItems", NameRole::Member, "取项目数"},
      {"onModifiedDate", NameRole::Member, "日期已修改"},  // an event says what happened
      {"nameOfElement", NameRole::Member, "元素名称"},
      {"getNameOfElement", NameRole::Member, "取元素名称"},
      {"getMaxValue", NameRole::Member, "取最大值"},
      {"isElementOf", NameRole::Member, "是否元素"},
      {"copyOnMove", NameRole::Member, "移动时复制"},
      {"valueMax", NameRole::Member, "最大值"},
      {"enabledMax", NameRole::Member, "最大允许"},
      {"valueArg", NameRole::Member, "值"},  // a postfix word that says nothing
      {"arg", NameRole::Member, nullptr},
      {"nameModifiedDate", NameRole::Member, "名称修改日期"},  // a state before a noun
      {"ModifiedDate", NameRole::Member, "修改日期"},
      {"isModified", NameRole::Member, "是否已修改"},
      {"getValue1_1", NameRole::Member, "取值1_1"},
      {"XMLHttpRequest", NameRole::Member, "XMLHTTP请求"},
      {"readOnly", NameRole::Member, "只读"},  // words written apart that are one word
      {"READ_ONLY", NameRole::Member, "只读"},
      {"Element2", NameRole::Member, "元素2"},
      {"getTags", NameRole::Member, "取标签"},        // a plural the tables lack
      {"elementElements", NameRole::Member, "元素"},  // said once
      {"getNamess", NameRole::Member, nullptr},
      // A function word is never a whole name, nor are digits.
      {"before", NameRole::Member, nullptr},
      {"of", NameRole::Member, nullptr},
      {"onbefore", NameRole::Member, nullptr},
      {"getValueFrom", NameRole::Member, nullptr},
      {"2", NameRole::Member, nullptr},
      {"url", NameRole::Member, nullptr},    // the English name carried over
      {"xml", NameRole::Member, "XML文本"},  // but for a form of its own
      // Every word must be known.
      {"getWidget", NameRole::Member, nullptr},
      // Words made of known ones.
      {"isOpened", NameRole::Member, "是否已打开"},
      {"openedElement", NameRole::Member, "打开元素"},
      {"reopenElement", NameRole::Member, "重新打开元素"},
      {"unopen", NameRole::Member, "取消打开"},
      {"isUnchecked", NameRole::Member, "是否未选中"},
      {"reelement", NameRole::Member, nullptr},   // not of a verb
      {"copyofname", NameRole::Member, nullptr},  // "of" inside a piece is no word
      {"", NameRole::Member, nullptr},
      {"odd", NameRole::Member, nullptr},  // its line has no class the tables know
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string chinese = "unchanged";
    EXPECT_EQ(composer.Compose(c.name, c.role, &chinese), c.chinese != nullptr);
    EXPECT_EQ(chinese, c.chinese ? c.chinese : "unchanged");
  }
}

TEST(NameComposerTest, DropsAParametersTypePrefixOnly) {
  NameComposer composer;
  ASSERT_TRUE(composer.Load(kTables));
  const Case cases[] = {
      {"lFlags", NameRole::Parameter, "标志"},     {"pbstrName", NameRole::Parameter, "名称"},
      {"hWnd", NameRole::Parameter, "窗口句柄"},  // the two pieces are one word
      {"lFlags", NameRole::Member, nullptr},       {"l", NameRole::Parameter, nullptr},
      {"pbstrname", NameRole::Parameter, nullptr},  // no capital after the prefix
      {"NameL", NameRole::Parameter, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string chinese;
    EXPECT_EQ(composer.Compose(c.name, c.role, &chinese), c.chinese != nullptr);
    if (c.chinese) {
      EXPECT_EQ(chinese, c.chinese);
    }
  }
}

TEST(NameComposerTest, GivesTheWordsItUsed) {
  NameComposer composer;
  ASSERT_TRUE(composer.Load(kTables));
  std::string chinese;
  std::vector<std::string> words;
  ASSERT_TRUE(composer.Compose("onmouseoverElement2", NameRole::Member, &chinese, &words));
  EXPECT_EQ(words, (std::vector<std::string>{"on", "mouse over", "element", "2"}));
  EXPECT_FALSE(NameComposer().Compose("name", NameRole::Member, &chinese));
  EXPECT_FALSE(NameComposer().Load("# only a comment\r\n"));
}

TEST(NameComposerTest, FindsThePrefixAnEnumerationsConstantsShare) {
  struct EnumCase {
    std::vector<std::string> names;
    std::size_t shared;
  } cases[] = {
      {{"dsoBorderNone", "dsoBorderFlat", "dsoBorder3D"}, 3},  // each keeps a word with a letter
      {{"dsoBorderNone", "dsoBorderFlat"}, 9},
      {{"TASK_TRIGGER_DAILY", "TASK_TRIGGER_WEEKLY"}, 13},
      {{"vlcPlaylistLoop", "vlcPlaylistRepeat", "vlcNormal"}, 3},
      {{"tkSolid", "tkSpline"}, 2},   // the shared S starts no word
      {{"Border", "BorderNone"}, 0},  // the first would keep nothing
      {{"a2D", "a3D"}, 0},            // nor would they keep a letter
      {{"dsoBorderNone"}, 3},         // a lone constant loses a lower-case run only
      {{"NODE_ELEMENT"}, 0},
      {{"round"}, 0},
      {{}, 0},
  };
  for (const EnumCase& c : cases) {
    SCOPED_TRACE(c.names.empty() ? "none" : c.names[0]);
    EXPECT_EQ(SharedConstantPrefix(c.names), c.shared);
  }
}

// The shipped tables on the names that went wrong when each English word
// had one Chinese word wherever it stood.
TEST(NameComposerTest, TheShippedTablesNameWhatUsersMeet) {
  std::ifstream in(std::string(OCXWRAP_GLOSSARY_DIR) + "/glossary-words.txt", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  NameComposer composer;
  ASSERT_TRUE(composer.Load(text.str()));
  const Case cases[] = {
      {"BeforeNavigate2", NameRole::Member, "导航之前2"},
      {"onbeforecopy", NameRole::Member, "复制之前"},
      {"onafterupdate", NameRole::Member, "更新之后"},
      {"insertBefore", NameRole::Member, "插入到前面"},
      {"getElementsByTagName", NameRole::Member, "按标签名称取元素"},
      {"getValueFromName", NameRole::Member, "从名称取值"},
      {"toJSON", NameRole::Member, "转为JSON"},
      {"numberOfItems", NameRole::Member, "项目数"},
      {"getNumberOfItems", NameRole::Member, "取项目数"},
      {"onModifiedDate", NameRole::Member, "日期已修改"},  // an event says what happened
      {"markerEnd", NameRole::Member, "终点标记"},
      {"ariaValuemax", NameRole::Member, "无障碍最大值"},
      {"queryCommandEnabled", NameRole::Member, "查询命令是否已启用"},
      {"IsEqualTo", NameRole::Member, "是否等于"},
      {"TelephoneNumber", NameRole::Member, "电话号码"},
      {"IsDirty", NameRole::Member, "是否已修改"},
      {"GoForward", NameRole::Member, "前进"},
      {"XMLHttpRequest", NameRole::Member, "XMLHttp请求"},
      {"LocationURL", NameRole::Member, "当前网址"},
      {"DblClick", NameRole::Member, "双击"},
      {"KeyDown", NameRole::Member, "按下某键"},
      {"Tag", NameRole::Member, "标签"},
      {"pbstrName", NameRole::Parameter, "名称"},
      {"before", NameRole::Parameter, nullptr},
      {"in", NameRole::Parameter, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string chinese;
    EXPECT_EQ(composer.Compose(c.name, c.role, &chinese), c.chinese != nullptr);
    if (c.chinese) {
      EXPECT_EQ(chinese, c.chinese);
    }
  }
}

}  // namespace
}  // namespace ocx
