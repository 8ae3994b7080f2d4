#include "core/hydraulics/stack_capacity.h"

#include <gtest/gtest.h>

#include <string>

namespace hydrova {
namespace {

struct StackCase {
  int stackType;
  Value flow;
  std::string symbol;
  std::string capacity;
  std::string size;
};

class StackCapacity : public testing::TestWithParam<StackCase> {};

TEST_P(StackCapacity, GivesTheSmallestStackThatCarriesTheFlow) {
  const StackCase& c = GetParam();
  Record r = stackCapacity(c.stackType, c.flow, c.symbol);
  EXPECT_EQ(r, (Record{{"error", ""}, {"S_立管排水能力_ls", c.capacity}, {"S_立管管径_mm", c.size}}));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, StackCapacity,
    testing::Values(StackCase{1, "1.0", "DN", "1.0", "50"}, StackCase{1, "1.0", "De", "1.0", "50"},
                    StackCase{1, "3", "DN", "4.0", "100"}, StackCase{1, "3", "De", "4.0", "110"},
                    StackCase{1, "3", "dn", "4.0", "110"}, StackCase{1, "6.4", "De", "6.4", "160"},
                    StackCase{1, 0, "DN", "1.0", "50"}, StackCase{2, "1.5", "DN", "2.0", "75"},
                    StackCase{2, "2.01", "DN", "4.0", "100"}, StackCase{3, "6.3", "DN", "6.3", "100"},
                    StackCase{5, 10, "De", "10", "110"}, StackCase{7, "7.9", "DN", "8", "100"},
                    StackCase{15, "8", "DN", "8", "100"}, StackCase{16, "7.5", "DN", "7.5", "100"},
                    StackCase{17, "9", "DN", "9", "100"}, StackCase{19, "6", "De", "6", "110"}));

TEST(StackCapacityErrors, TooMuchFlowOrUnknownType) {
  Record tooLarge{{"error", "立管流量过大，请分拆或更换立管形式！"}};
  EXPECT_EQ(stackCapacity(1, "7", "DN"), tooLarge);
  EXPECT_EQ(stackCapacity(3, "6.31", "DN"), tooLarge);
  EXPECT_EQ(stackCapacity(20, "1", "DN"), tooLarge);
}

TEST(StackCapacityErrors, MissingOrInvalidFlow) {
  Record missing{{"error", "设计秒流量不能为空或无效值"}};
  EXPECT_EQ(stackCapacity(1, nullptr, "DN"), missing);
  EXPECT_EQ(stackCapacity(1, "", "DN"), missing);
  EXPECT_EQ(stackCapacity(1, "abc", "DN"), missing);
  EXPECT_EQ(stackCapacity(1, "NaN", "DN"), missing);
}

}  // namespace
}  // namespace hydrova
