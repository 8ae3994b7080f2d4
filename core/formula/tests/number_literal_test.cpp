#include "core/formula/number_literal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace hydrova::formula {
namespace {

TEST(NumberLiteral, IsTheNearestDouble) {
  const struct {
    const char* written;
    double value;
  } cases[] = {
      {"0", 0.0},
      {"1.", 1.0},
      {".5", 0.5},
      {"1.e2", 100.0},
      {"0.123456789012345678901", 0.12345678901234568},
      {"123456789012345678901234567890", 1.2345678901234568e29},
      {"2.5E-3", 0.0025},
      {"1e308", 1e308},
      {"4.9e-324", 4.9e-324},
      {"000000000000000000000000000000000000000001", 1.0},
  };
  for (const auto& c : cases) EXPECT_EQ(numberLiteralValue(c.written), c.value) << c.written;
}

TEST(NumberLiteral, BeyondTheDoubleRangeOverflowsOrUnderflows) {
  const double infinity = std::numeric_limits<double>::infinity();
  const struct {
    const char* written;
    double value;
  } cases[] = {
      {"1e999999999", infinity},
      {"1e99999999999999999999999999", infinity},
      {"0.0001e400", infinity},
      {"1e-999999999", 0.0},
      {"1e-99999999999999999999999999", 0.0},
      {"100000e-330", 0.0},
      {"0e999999999", 0.0},
      {"1.8e308", infinity},
  };
  for (const auto& c : cases) EXPECT_EQ(numberLiteralValue(c.written), c.value) << c.written;
}

TEST(NumberLiteral, PointWithoutDigitsIsNotANumber) {
  EXPECT_TRUE(std::isnan(numberLiteralValue(".e5")));
  EXPECT_TRUE(std::isnan(numberLiteralValue(".E-1")));
}

TEST(NumberLiteral, LongDigitRunsAreRead) {
  EXPECT_EQ(numberLiteralValue(std::string(100000, '9')), std::numeric_limits<double>::infinity());
  EXPECT_EQ(numberLiteralValue("0." + std::string(100000, '3')), 1.0 / 3.0);
}

}  // namespace
}  // namespace hydrova::formula
