#include "core/display/interpolate.h"

#include <gtest/gtest.h>

#include <vector>

namespace hydrova {
namespace {

struct InterpolationCase {
  const char* name;
  std::vector<Point> points;
  Value x;
  const char* y;
  const char* error;
};

void PrintTo(const InterpolationCase& c, std::ostream* os) { *os << c.name; }

class InterpolateLinear : public ::testing::TestWithParam<InterpolationCase> {};

TEST_P(InterpolateLinear, GivesYOrTheError) {
  std::vector<Point> points = GetParam().points;
  Interpolation result = interpolateLinear(points, GetParam().x);
  EXPECT_EQ(result.y, GetParam().y);
  EXPECT_EQ(result.error, GetParam().error);
}

const std::vector<Point> kTwoPoints = {{10, 1}, {20, 3}};

INSTANTIATE_TEST_SUITE_P(
    Table, InterpolateLinear,
    ::testing::Values(
        InterpolationCase{"between the points", kTwoPoints, 15, "2", ""},
        InterpolationCase{"extrapolated below", kTwoPoints, 5, "0", ""},
        InterpolationCase{"extrapolated above", kTwoPoints, 25, "4", ""},
        InterpolationCase{"on a point, y as given", {{"10", "1"}, {"20", "3.0"}}, "20", "3.0", ""},
        InterpolationCase{"decimal text exactly", {{"0.1", "0.1"}, {"0.3", "0.2"}}, "0.2", "0.15", ""},
        InterpolationCase{"between the right neighbours",
                          {{0, 0}, {10, 100}, {20, 120}, {30, 300}}, 25, "210", ""},
        InterpolationCase{"above uses the last two points",
                          {{0, 0}, {10, 100}, {20, 120}}, 30, "140", ""},
        InterpolationCase{"below uses the first two points",
                          {{0, 0}, {10, 100}, {20, 120}}, -5, "-50", ""},
        InterpolationCase{"equal x takes the first such point", {{10, 1}, {10, 2}, {20, 5}}, 10, "1", ""},
        InterpolationCase{"empty list", {}, 5, "0", "输入列表不能为空"},
        InterpolationCase{"single point on x", {{10, 7}}, 10, "7", ""},
        InterpolationCase{"single point elsewhere", {{10, 7}}, 11, "0", "插值至少需要两个不同的点"},
        InterpolationCase{"same x at the lower end", {{10, 1}, {10, 2}}, 5, "0", "除法运算分母不能为0！"},
        InterpolationCase{"x is not a number", kTwoPoints, "abc", "0",
                          "[DecimalError] Invalid argument: abc"},
        InterpolationCase{"a point is not a number", {{10, 1}, {"NaN", 2}}, 15, "0",
                          "[DecimalError] Invalid argument: NaN"}));

TEST(InterpolateLinear, SortsTheCallersListByX) {
  std::vector<Point> points = {{30, 5}, {"10", 1}, {20.5, 3}};
  EXPECT_EQ(interpolateLinear(points, 15).y, "1.952380952380952381");
  std::vector<Point> sorted = {{"10", 1}, {20.5, 3}, {30, 5}};
  EXPECT_EQ(points, sorted);
}

TEST(InterpolateLinear, LeavesTheListAsItWasWhenAPointIsBad) {
  std::vector<Point> points = {{30, 5}, {"abc", 1}, {10, 3}};
  const std::vector<Point> before = points;
  EXPECT_EQ(interpolateLinear(points, 15).error, "[DecimalError] Invalid argument: abc");
  EXPECT_EQ(points, before);
}

}  // namespace
}  // namespace hydrova
