// The nine rounding modes on ties and near-ties, through rounding to a
// context, to an integer and through arithmetic.
#include "core/decimal/decimal.h"

#include <gtest/gtest.h>

namespace hydrova {
namespace {

// Checks how each rounding mode settles a result that does not fit the digits asked for. A table
// holds one expected text per mode, and its test sends every value down two paths, direct rounding
// and adding zero, which must agree. The remaining tests take the modes through roundToInteger,
// division and addition, where operands count in full and only the result is rounded, and finally
// through the sign of a zero sum.
struct TieCase {
  const char* value;
  // Results at one significant digit, in mode order 0 … 8.
  const char* expected[9];
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of TieCase.
// Failures then show the value instead of raw bytes.
void PrintTo(const TieCase& c, std::ostream* out) { *out << c.value; }

class RoundingModes : public ::testing::TestWithParam<TieCase> {};

TEST_P(RoundingModes, RoundToOneDigitAsTheModeSays) {
  const Decimal value(GetParam().value);
  for (int mode = 0; mode <= 8; ++mode) {
    // The cast relies on the modes being numbered 0 to 8 in the column order of the table below.
    const DecimalContext context{1, static_cast<Rounding>(mode)};
    EXPECT_EQ(value.roundToContext(context).toString(), GetParam().expected[mode]) << "mode " << mode;
    // Arithmetic that is exact before rounding gives the same.
    EXPECT_EQ(value.plus(Decimal(0), context).toString(), GetParam().expected[mode]) << "mode " << mode;
  }
}

// 2.5 and 3.5 are both ties, and HalfEven sends them to 2 and 4. One unit in a far digit ends the
// tie: 2.5000000000000000000001 gives 3 in all five half modes. 9.5 checks the carry into a new
// digit, and 7 that an exact value ignores the mode.
INSTANTIATE_TEST_SUITE_P(
    Decimal, RoundingModes,
    ::testing::Values(
        //                 Up     Down   Ceil   Floor  HUp    HDown  HEven  HCeil  HFloor
        TieCase{"2.5", {"3", "2", "3", "2", "3", "2", "2", "3", "2"}},
        TieCase{"-2.5", {"-3", "-2", "-2", "-3", "-3", "-2", "-2", "-2", "-3"}},
        TieCase{"3.5", {"4", "3", "4", "3", "4", "3", "4", "4", "3"}},
        TieCase{"-3.5", {"-4", "-3", "-3", "-4", "-4", "-3", "-4", "-3", "-4"}},
        TieCase{"2.5000000000000000000001", {"3", "2", "3", "2", "3", "3", "3", "3", "3"}},
        TieCase{"-2.4999999999999999999999", {"-3", "-2", "-2", "-3", "-2", "-2", "-2", "-2", "-2"}},
        TieCase{"9.5", {"10", "9", "10", "9", "10", "9", "10", "10", "9"}},
        TieCase{"7", {"7", "7", "7", "7", "7", "7", "7", "7", "7"}},
        TieCase{"0.0000251", {"0.00003", "0.00002", "0.00003", "0.00002", "0.00003", "0.00003", "0.00003",
                              "0.00003", "0.00003"}}));

TEST(RoundToInteger, FollowsTheModeAndKeepsTheSign) {
  EXPECT_EQ(Decimal("-0.5").roundToInteger(Rounding::HalfUp).toString(), "-1");
  // -0.5 lies between -1 and 0, and 0 is the even one. The text drops the sign of zero, so only
  // isNegative can show that it was kept.
  EXPECT_EQ(Decimal("-0.5").roundToInteger(Rounding::HalfEven).toString(), "0");
  EXPECT_TRUE(Decimal("-0.5").roundToInteger(Rounding::HalfEven).isNegative());
  EXPECT_EQ(Decimal("123.5").roundToInteger(Rounding::HalfEven).toString(), "124");
  // The value is far too small to write out digit by digit, yet Up must still notice that it is
  // not zero.
  EXPECT_EQ(Decimal("1e-9000000000000000").roundToInteger(Rounding::Up).toString(), "1");
  EXPECT_EQ(Decimal("1e-9000000000000000").roundToInteger(Rounding::HalfUp).toString(), "0");
  EXPECT_EQ(Decimal("-2.1").ceil().toString(), "-2");
  EXPECT_EQ(Decimal("-2.1").floor().toString(), "-3");
  EXPECT_EQ(Decimal("2").floor().toString(), "2");
  EXPECT_EQ(Decimal("1e30").ceil().toString(), "1e+30");
}

TEST(FormulaContext, DivisionShowsTheModeInTheLastDigit) {
  EXPECT_EQ(Decimal(1).div(Decimal(3)).toString(), "0.33333333333333333333");
  EXPECT_EQ(Decimal(2).div(Decimal(3), {20, Rounding::Down}).toString(), "0.66666666666666666666");
  EXPECT_EQ(Decimal(2).div(Decimal(3), {20, Rounding::HalfUp}).toString(), "0.66666666666666666667");
  EXPECT_EQ(Decimal(-2).div(Decimal(3), {20, Rounding::Ceil}).toString(), "-0.66666666666666666666");
  // 1/8 = 0.125 is a tie at two digits, between 0.12 and 0.13. For -0.125 HalfCeil goes up to
  // -0.12 and HalfFloor down to -0.13.
  EXPECT_EQ(Decimal(1).div(Decimal(8), {2, Rounding::HalfEven}).toString(), "0.12");
  EXPECT_EQ(Decimal(1).div(Decimal(8), {2, Rounding::HalfCeil}).toString(), "0.13");
  EXPECT_EQ(Decimal(-1).div(Decimal(8), {2, Rounding::HalfCeil}).toString(), "-0.12");
  EXPECT_EQ(Decimal(-1).div(Decimal(8), {2, Rounding::HalfFloor}).toString(), "-0.13");
}

TEST(Addition, RoundsOnceEvenWhenTheTermsAreFarApart) {
  // The tiny term only decides the direction of rounding.
  const Decimal tiny("1e-9000000000000000");
  // At five digits the next value after 1.0000 is 1.0001, and any excess, however small, takes Up
  // there.
  EXPECT_EQ(Decimal(1).plus(tiny, {5, Rounding::Up}).toString(), "1.0001");
  EXPECT_EQ(Decimal(1).plus(tiny, {5, Rounding::HalfUp}).toString(), "1");
  // Just below 1 the five-digit steps are ten times finer, so Down lands on 0.99999 and not on
  // 0.9999.
  EXPECT_EQ(Decimal(1).minus(tiny, {5, Rounding::Down}).toString(), "0.99999");
  EXPECT_EQ(Decimal(1).minus(tiny, {5, Rounding::HalfDown}).toString(), "1");
  // Taking 1 from a power of ten lowers the leading exponent by one, so the three digits are 9.99
  // at 8999999999999999.
  EXPECT_EQ(Decimal("1e9000000000000000").plus(Decimal(-1), {3, Rounding::Floor}).toString(),
            "9.99e+8999999999999999");
  EXPECT_EQ(Decimal("0.1").plus(Decimal("0.2")).toString(), "0.3");
  EXPECT_EQ(Decimal("99999999999999999999").plus(Decimal(1)).toString(), "100000000000000000000");
  // Operands are exact, whatever their length: only the result is rounded.
  EXPECT_EQ(Decimal("12345678901234567890123").minus(Decimal("12345678901234567890122")).toString(), "1");
}

TEST(Addition, GivesZeroTheFloatingPointSign) {
  // Equal terms cancel to +0, except under Floor, which gives -0. Two negative zeros keep their
  // sign, and zeros of mixed sign give +0.
  EXPECT_FALSE(Decimal(1).minus(Decimal(1)).isNegative());
  EXPECT_TRUE(Decimal(1).minus(Decimal(1), {20, Rounding::Floor}).isNegative());
  EXPECT_TRUE(Decimal("-0").plus(Decimal("-0")).isNegative());
  EXPECT_FALSE(Decimal("-0").plus(Decimal("0")).isNegative());
}

}  // namespace
}  // namespace hydrova
