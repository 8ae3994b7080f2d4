#include "app/workorder/open_work_order.h"

#include <gtest/gtest.h>

namespace hydrova::app::workorder {
namespace {

TEST(OpenWorkOrderTest, ReadsTheServicesShape) {
  const Value info = Value::parse(R"(["12", "无法计算", 2, "2024-05-01 08:00:00", "程序错误"])");
  const Value list = Value::parse(
      R"([["user", "2024-05-01 08:00:00", "第一行<BR>第二行", 1], ["admin", "2024-05-01 09:00:00", "已修复", 0]])");
  const OpenWorkOrder order = readOpenWorkOrder(info, list);
  EXPECT_EQ(order.id, "12");
  EXPECT_EQ(order.title, "无法计算");
  EXPECT_EQ(order.state, kStateNewReply);
  EXPECT_EQ(order.time, "2024-05-01 08:00:00");
  EXPECT_EQ(order.type, "程序错误");
  ASSERT_EQ(order.messages.size(), 2u);
  EXPECT_FALSE(order.messages[0].fromSupport);
  EXPECT_EQ(order.messages[0].content, "第一行\n第二行");
  EXPECT_TRUE(order.messages[0].hasAttachment);
  EXPECT_TRUE(order.messages[1].fromSupport);
  EXPECT_FALSE(order.messages[1].hasAttachment);
}

struct ShapeCase {
  const char* name;
  const char* info;
  const char* list;
  std::size_t messages;
  int state;
};

// Whatever the service sends, reading never fails: short or missing members
// are empty, items that are no list are skipped.
TEST(OpenWorkOrderTest, UnexpectedShapesAreReadAsEmptyOrSkipped) {
  const ShapeCase cases[] = {
      {"short info", R"(["7"])", R"([["user"]])", 1, kStateWaiting},
      {"info no list", R"({"id": 7})", R"([["admin", "t", "c", 1]])", 1, kStateWaiting},
      {"state as text", R"(["7", "t", "2"])", "[]", 0, kStateNewReply},
      {"state not a number", R"(["7", "t", "x"])", "[]", 0, kStateWaiting},
      {"items of other kinds", "null", R"([null, 3, "text", {}, [], ["user", 5, null, "1"]])", 1, kStateWaiting},
      {"list no list", "[]", R"({"a": 1})", 0, kStateWaiting},
      {"members of other kinds", R"([null, [1], {}, true, 3.5])", "[]", 0, kStateWaiting},
  };
  for (const auto& c : cases) {
    const OpenWorkOrder order = readOpenWorkOrder(Value::parse(c.info), Value::parse(c.list));
    EXPECT_EQ(order.messages.size(), c.messages) << c.name;
    EXPECT_EQ(order.state, c.state) << c.name;
  }
  const OpenWorkOrder odd = readOpenWorkOrder(Value::parse("[]"), Value::parse(R"([["user", 5, null, "1"]])"));
  EXPECT_EQ(odd.id, "");
  EXPECT_EQ(odd.messages[0].time, "5");
  EXPECT_EQ(odd.messages[0].content, "");
  EXPECT_TRUE(odd.messages[0].hasAttachment);
}

}  // namespace
}  // namespace hydrova::app::workorder
