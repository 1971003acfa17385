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
    "copy\t复制\td\r\n"
    "command\t命令\r\n"
    "query\t查询\r\n"
    "enabled\t允许\ta\r\n"
    "modified\t已修改\ta\t修改\r\n"
    "date\t日期\r\n"
    "visible\t可视\ta\r\n"
    "by\t按\tp\r\n"
    "from\t从\tp\r\n"
    "to\t到\tf\t转为\r\n"
    "move\t移动\td\r\n"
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
      {"elementIsVisible", NameRole::Member, "元素是否可视"},  // the question's subject first
      {"elementIs", NameRole::Member, nullptr},
      {"hasOpened", NameRole::Member, "是否已打开"},  // has before a state reached: 是否
      {"copyOnMove", NameRole::Member, "移动时复制"},
      {"copyOnPoint", NameRole::Member, "在点上复制"},  // before a thing: where
      {"nameOnPoint", NameRole::Member, "点上的名称"},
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

// A word with several senses, each with what selects it.
const char kSenseTables[] =
    "line\t?\r\n"
    "line\t线\tn\t\tdash style\r\n"
    "line\t行\tn\t\t<read number\r\n"
    "dash\t虚线\r\n"
    "style\t样式\r\n"
    "read\t读\td\r\n"
    "number\t数值\r\n"
    "map\t映射\r\n"
    "map\t地图\tn\t\tlayer\r\n"
    "layer\t图层\r\n"
    "zoom\t缩放\r\n"
    "in\t\tp\t中的\r\n"
    "in\t输入\tn\t\t^+>buffer\r\n"
    "buffer\t缓冲区\r\n"
    "size\t尺寸\r\n"
    "count\t数目\r\n"
    "count\t数\tn\t\t<*\r\n"
    "row\t行\r\n"
    "num\t数值\r\n"
    "num\t数\tg\t\t^\r\n"
    "num\t编号\tn\t\t<*\r\n"
    "matches\t匹配\r\n"
    "tool\t工具\r\n"
    "value\t值\r\n"
    "value\t取值\tn\t\t=param\r\n"
    "center\t居中\td\r\n"
    "center\t中心\tn\t\t>x\r\n"
    "x\t横坐标\r\n"
    "check\t检查\td\r\n"
    "check\t勾选\td\t\t<node\r\n"
    "node\t节点\r\n"
    "color\t颜色\r\n"
    "color\t-\tn\t\t>black\r\n"  // says nothing there
    "black\t黑色\r\n"
    "fixed\t固定\r\n"
    "fixed\t固定区\tr\t\t$+<*\r\n"  // the last word, after another
    "is\t是否\tq\r\n"
    "orphan\t孤\tn\t\tnode\r\n"     // a sense of no word
    "style\t款式\tn\t\t+node\r\n";  // a condition that does not parse

struct ScopedCase {
  const char* name;
  NameRole role;
  const char* scope;
  const char* chinese;  // null: not composed
};

TEST(NameComposerTest, ChoosesASenseByWhatStandsAround) {
  NameComposer composer;
  ASSERT_TRUE(composer.Load(kSenseTables));
  const ScopedCase cases[] = {
      // Another word of the name, anywhere or right before.
      {"LineStyle", NameRole::Member, "", "线样式"},
      {"ReadLine", NameRole::Member, "", "读行"},
      {"NodeCheck", NameRole::Member, "", "节点勾选"},
      {"CheckNode", NameRole::Member, "", "检查节点"},
      // A word that says nothing itself names nothing where no sense is selected.
      {"Line", NameRole::Member, "", nullptr},
      {"LineSize", NameRole::Member, "", nullptr},
      // The scope: the control's or interface's name, an enumeration's constants.
      {"MapZoom", NameRole::Member, "", "映射缩放"},
      {"MapZoom", NameRole::Member, "ILayerView", "地图缩放"},
      {"Map", NameRole::Constant, "ltLayer ltMap", "地图"},
      {"Line", NameRole::Constant, "lsDash lsLine", "线"},
      // The word right after, and the first word with the one after it.
      {"CenterX", NameRole::Member, "", "中心横坐标"},
      {"Center", NameRole::Member, "", "居中"},
      {"InBufferSize", NameRole::Member, "", "输入缓冲区尺寸"},
      {"SizeInBuffer", NameRole::Member, "", "缓冲区中的尺寸"},
      {"In", NameRole::Parameter, "", nullptr},
      // Counts: after a noun, a count; first, what it counts goes before it.
      {"RowCount", NameRole::Member, "", "行数"},
      {"Count", NameRole::Member, "", "数目"},
      {"NumMatches", NameRole::Parameter, "", "匹配数"},
      {"ToolNum", NameRole::Parameter, "", "工具编号"},
      {"ColorBlack", NameRole::Constant, "", "黑色"},
      // A last word that qualifies all before it, but a question's state.
      {"LineStyleFixed", NameRole::Member, "", "固定区线样式"},
      {"FixedStyle", NameRole::Member, "", "固定样式"},
      {"IsFixed", NameRole::Member, "", "是否固定"},
      {"Color", NameRole::Member, "", "颜色"},
      // The role.
      {"Value", NameRole::Member, "", "值"},
      {"Value", NameRole::Parameter, "", "取值"},
  };
  for (const ScopedCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " in " + c.scope);
    std::string chinese = "unchanged";
    EXPECT_EQ(composer.Compose(c.name, c.role, &chinese, nullptr, c.scope), c.chinese != nullptr);
    EXPECT_EQ(chinese, c.chinese ? c.chinese : "unchanged");
  }
  // Only a word a scope may select is composed where its scope is known.
  EXPECT_TRUE(composer.DependsOnScope("MapZoom", NameRole::Member));
  EXPECT_TRUE(composer.DependsOnScope("ReadLine", NameRole::Member));
  EXPECT_FALSE(composer.DependsOnScope("RowCount", NameRole::Member));
  EXPECT_FALSE(composer.DependsOnScope("ZoomTool", NameRole::Member));
  // The lines that cannot be a sense are skipped: a sense of no word, a
  // condition that does not parse.
  std::string chinese;
  EXPECT_FALSE(composer.Compose("orphan", NameRole::Member, &chinese));
  EXPECT_TRUE(composer.Compose("NodeStyle", NameRole::Member, &chinese));
  EXPECT_EQ(chinese, "节点样式");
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
      // Names of third-party controls that went wrong before.
      {"InBufferSize", NameRole::Member, "输入缓冲区大小"},  // in, out as input, output
      {"ZoomOut", NameRole::Member, "缩小"},
      {"onmouseout", NameRole::Member, "鼠标移出"},
      {"CenterOnPoint", NameRole::Member, "居中于点"},
      {"FindOnWeb", NameRole::Member, "在网页上查找"},  // on before a thing: where
      {"Today", NameRole::Member, "今天"},              // compounds are not cut
      {"Barcode", NameRole::Member, "条形码"},
      {"ToolBar", NameRole::Member, "工具栏"},
      {"CheckBox", NameRole::Member, "复选框"},
      {"BytesReceived", NameRole::Member, "已接收字节数"},  // counts
      {"RowCount", NameRole::Member, "行数"},
      {"NumMatches", NameRole::Parameter, "匹配数"},
      {"CancelError", NameRole::Member, "取消时报错"},
      {"topMenu", NameRole::Member, "顶层菜单"},  // senses by the words around
      {"CenterX", NameRole::Member, "中心横坐标"},
      {"VAlignment", NameRole::Member, "垂直对齐方式"},
      {"NodeCheck", NameRole::Member, "节点勾选"},
      {"DashLine", NameRole::Member, "虚线"},
      {"GridLines", NameRole::Member, "网格线"},
      {"LineCount", NameRole::Member, "行数"},
      {"Line", NameRole::Member, nullptr},  // unsure: no name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string chinese;
    EXPECT_EQ(composer.Compose(c.name, c.role, &chinese), c.chinese != nullptr);
    if (c.chinese) {
      EXPECT_EQ(chinese, c.chinese);
    }
  }
  // A map control's map, a feature on it.
  std::string chinese;
  ASSERT_TRUE(composer.Compose("Map", NameRole::Member, &chinese, nullptr, "_DMapX"));
  EXPECT_EQ(chinese, "地图");
  ASSERT_TRUE(composer.Compose("Feature", NameRole::Member, &chinese, nullptr, "_DMapX"));
  EXPECT_EQ(chinese, "要素");
  ASSERT_TRUE(composer.Compose("Feature", NameRole::Member, &chinese));
  EXPECT_EQ(chinese, "功能");
}

}  // namespace
}  // namespace ocx
