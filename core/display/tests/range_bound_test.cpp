#include "core/display/range_bound.h"

#include <gtest/gtest.h>

namespace hydrova {
namespace {

struct RangeCase {
  Value text;
  bool upper;
  const char* expected;
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.text.dump() << (c.upper ? " upper" : " lower"); }

class PickRangeBound : public ::testing::TestWithParam<RangeCase> {};

TEST_P(PickRangeBound, TakesTheBound) {
  EXPECT_EQ(pickRangeBound(GetParam().text, GetParam().upper), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PickRangeBound,
    ::testing::Values(
        RangeCase{"(120~130)", true, "130"},
        RangeCase{"(120~130)", false, "120"},
        RangeCase{"钢管（0.010~0.014）", true, "0.014"},
        RangeCase{"钢管（0.010~0.014）", false, "0.010"},
        RangeCase{" 水泥砂浆内衬(0.011~0.012) ", true, "0.012"},
        RangeCase{"140", true, "140"},
        RangeCase{140, true, "140"},
        RangeCase{"(~130)", false, ""},
        RangeCase{"(120~)", true, ""},
        RangeCase{"0.010 ~ 0.014", true, "0.014"},
        RangeCase{"1~2~3", true, "3"},
        RangeCase{"1~2~3", false, "1"},
        RangeCase{"(1~2)及(3~4)", true, "2"},
        RangeCase{"（ 1~2)", true, "2"},
        RangeCase{"( 0.5 )", true, "0.5"},
        RangeCase{"(1~2", true, "2"},
        RangeCase{"(1~2", false, "(1"},
        RangeCase{nullptr, true, ""}));

}  // namespace
}  // namespace hydrova
