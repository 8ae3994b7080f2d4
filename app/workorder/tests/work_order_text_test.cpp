#include "app/workorder/work_order_text.h"

#include <gtest/gtest.h>

namespace hydrova::app::workorder {
namespace {

struct EncodingCase {
  const char* typed;
  const char* content;
  const char* title;
};

TEST(WorkOrderTextTest, LineBreaksAndBlankRunsAreSentTheServiceWay) {
  const EncodingCase cases[] = {
      {"管道\n\n漏水   很严重", "管道<BR><BR>漏水 很严重", "管道 漏水 很严重"},
      {"a\r\nb\rc", "a<BR>b<BR>c", "a b c"},
      {"  前后\t空白  ", " 前后 空白 ", " 前后 空白 "},
      {"全角\u3000\u3000空格\u00a0x", "全角 空格 x", "全角 空格 x"},
      {"a \n b", "a <BR> b", "a b"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(encodeContent(c.typed), c.content) << c.typed;
    EXPECT_EQ(encodeTitle(c.typed), c.title) << c.typed;
  }
}

TEST(WorkOrderTextTest, BreakMarkersComeBackAsLineBreaksAndNothingElseIsTouched) {
  EXPECT_EQ(decodeContent("第一行<BR>第二行<BR><BR>"), "第一行\n第二行\n\n");
  // Markup other than the marker stays text for the plain-text view.
  EXPECT_EQ(decodeContent("<b>x</b><br><BR"), "<b>x</b><br><BR");
}

TEST(WorkOrderTextTest, TypeListDropsBlankItemsAndIgnoresAnythingButText) {
  EXPECT_EQ(splitTypes(Value("功能需求|程序错误||  |其他")),
            (std::vector<std::string>{"功能需求", "程序错误", "其他"}));
  EXPECT_TRUE(splitTypes(Value("")).empty());
  EXPECT_TRUE(splitTypes(Value("|")).empty());
  EXPECT_TRUE(splitTypes(Value(12)).empty());
  EXPECT_TRUE(splitTypes(Value()).empty());
  EXPECT_TRUE(splitTypes(Value::array({"a"})).empty());
}

}  // namespace
}  // namespace hydrova::app::workorder
