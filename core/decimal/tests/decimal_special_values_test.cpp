// NaN, the infinities, signed zero, the exponent range and the exact results
// that the transcendental operations must not blur.
#include "core/decimal/decimal.h"

#include <functional>
#include <gtest/gtest.h>

namespace hydrova {
namespace {

// Runs decimal operations on inputs where the answer is fixed by a rule or is exactly
// representable, and compares the printed text. One table covers special values and the exponent
// limits in the default context. A second table holds exact results and is replayed at two
// precisions in each mode, and a further test puts exact ties through the same modes. The last
// tests cover comparison, sign and the predicates, where text would hide a NaN rule or a signed
// zero.
struct OperationCase {
  const char* description;
  // Stored as a function so that the operation runs inside the test body, not while the table is
  // being built. An exception is then reported against its own case.
  std::function<Decimal()> operation;
  const char* expected;
};

// Prints the description, because a std::function has no readable form of its own.
void PrintTo(const OperationCase& c, std::ostream* out) { *out << c.description; }

class SpecialResults : public ::testing::TestWithParam<OperationCase> {};

// Comparing text lets one check cover NaN as well, which would fail an eq test even against
// itself. It also means that a negative zero passes as "0".
TEST_P(SpecialResults, AreThoseOfACarefulDecimalLibrary) {
  EXPECT_EQ(GetParam().operation().toString(), GetParam().expected) << GetParam().description;
}

Decimal d(const char* text) { return Decimal(text); }

// Exponents reach 9000000000000000 either way: one more factor of ten gives Infinity above and
// zero below. An odd integer power keeps the sign of its base, so (-0)**-1 is -Infinity and
// (-0)**-2 is Infinity. Anything to the power 0 is 1, even NaN, but 1**NaN and 1**Infinity are
// NaN, unlike pow in C. (1+1e-30)**1e30 agrees with e in its first 20 digits only if the logarithm
// of the base, about 1e-30, keeps its own leading digits.
INSTANTIATE_TEST_SUITE_P(
    Decimal, SpecialResults,
    ::testing::Values(
        OperationCase{"ln(0)", [] { return d("0").ln(); }, "-Infinity"},
        OperationCase{"ln(-1)", [] { return d("-1").ln(); }, "NaN"},
        OperationCase{"ln(Infinity)", [] { return d("Infinity").ln(); }, "Infinity"},
        OperationCase{"lg(0)", [] { return d("0").log10(); }, "-Infinity"},
        OperationCase{"sqrt(-1)", [] { return d("-1").sqrt(); }, "NaN"},
        OperationCase{"sqrt(Infinity)", [] { return d("Infinity").sqrt(); }, "Infinity"},
        OperationCase{"asin(1.0000001)", [] { return d("1.0000001").asin(); }, "NaN"},
        OperationCase{"acos(-1.5)", [] { return d("-1.5").acos(); }, "NaN"},
        OperationCase{"sin(Infinity)", [] { return d("Infinity").sin(); }, "NaN"},
        OperationCase{"sin(1e100001)", [] { return d("1e100001").sin(); }, "NaN"},
        OperationCase{"cos(-1e9000000000000000)", [] { return d("-1e9000000000000000").cos(); }, "NaN"},
        OperationCase{"tan(NaN)", [] { return d("NaN").tan(); }, "NaN"},
        OperationCase{"atan(-Infinity)", [] { return d("-Infinity").atan(); }, "-1.5707963267948966192"},
        OperationCase{"(-8)**0.5", [] { return d("-8").pow(d("0.5")); }, "NaN"},
        OperationCase{"(-8)**3", [] { return d("-8").pow(d("3")); }, "-512"},
        OperationCase{"(-2)**-1", [] { return d("-2").pow(d("-1")); }, "-0.5"},
        OperationCase{"5/0", [] { return d("5").div(d("0")); }, "Infinity"},
        OperationCase{"-5/0", [] { return d("-5").div(d("0")); }, "-Infinity"},
        OperationCase{"5/-0", [] { return d("5").div(d("-0")); }, "-Infinity"},
        OperationCase{"0/0", [] { return d("0").div(d("0")); }, "NaN"},
        OperationCase{"Infinity/Infinity", [] { return d("Infinity").div(d("Infinity")); }, "NaN"},
        OperationCase{"1/Infinity", [] { return d("1").div(d("Infinity")); }, "0"},
        OperationCase{"Infinity-Infinity", [] { return d("Infinity").minus(d("Infinity")); }, "NaN"},
        OperationCase{"Infinity+Infinity", [] { return d("Infinity").plus(d("Infinity")); }, "Infinity"},
        OperationCase{"0*Infinity", [] { return d("0").times(d("Infinity")); }, "NaN"},
        OperationCase{"-2*Infinity", [] { return d("-2").times(d("Infinity")); }, "-Infinity"},
        OperationCase{"NaN+1", [] { return d("NaN").plus(d("1")); }, "NaN"},
        OperationCase{"exp(-Infinity)", [] { return d("-Infinity").exp(); }, "0"},
        OperationCase{"exp(1e17)", [] { return d("1e17").exp(); }, "Infinity"},
        OperationCase{"exp(-1e17)", [] { return d("-1e17").exp(); }, "0"},
        OperationCase{"2**Infinity", [] { return d("2").pow(d("Infinity")); }, "Infinity"},
        OperationCase{"0.5**Infinity", [] { return d("0.5").pow(d("Infinity")); }, "0"},
        OperationCase{"2**-Infinity", [] { return d("2").pow(d("-Infinity")); }, "0"},
        OperationCase{"1**Infinity", [] { return d("1").pow(d("Infinity")); }, "NaN"},
        OperationCase{"1**NaN", [] { return d("1").pow(d("NaN")); }, "NaN"},
        OperationCase{"NaN**0", [] { return d("NaN").pow(d("0")); }, "1"},
        OperationCase{"0**0", [] { return d("0").pow(d("0")); }, "1"},
        OperationCase{"0**-1", [] { return d("0").pow(d("-1")); }, "Infinity"},
        OperationCase{"(-0)**-1", [] { return d("-0").pow(d("-1")); }, "-Infinity"},
        OperationCase{"(-0)**-2", [] { return d("-0").pow(d("-2")); }, "Infinity"},
        OperationCase{"0**2.5", [] { return d("0").pow(d("2.5")); }, "0"},
        OperationCase{"Infinity**-1", [] { return d("Infinity").pow(d("-1")); }, "0"},
        OperationCase{"(-Infinity)**3", [] { return d("-Infinity").pow(d("3")); }, "-Infinity"},
        OperationCase{"log(5, 1)", [] { return d("5").log(d("1")); }, "NaN"},
        OperationCase{"log(5, -2)", [] { return d("5").log(d("-2")); }, "NaN"},
        OperationCase{"log(0, 2)", [] { return d("0").log(d("2")); }, "-Infinity"},
        OperationCase{"log(-1, 2)", [] { return d("-1").log(d("2")); }, "NaN"},
        OperationCase{"1e9000000000000000*10", [] { return d("1e9000000000000000").times(d("10")); }, "Infinity"},
        OperationCase{"-1e-9000000000000000/10", [] { return d("-1e-9000000000000000").div(d("10")); }, "0"},
        OperationCase{"10**1e9", [] { return d("10").pow(d("1e9")); }, "1e+1000000000"},
        OperationCase{"10**-1e9", [] { return d("10").pow(d("-1e9")); }, "1e-1000000000"},
        OperationCase{"10**1e16", [] { return d("10").pow(d("1e16")); }, "Infinity"},
        OperationCase{"0.1**1e16", [] { return d("0.1").pow(d("1e16")); }, "0"},
        OperationCase{"2**1e9", [] { return d("2").pow(d("1e9")); }, "4.6129760011690693931e+301029995"},
        OperationCase{"3**1e30", [] { return d("3").pow(d("1e30")); }, "Infinity"},
        OperationCase{"(1+1e-30)**1e30", [] { return d("1.000000000000000000000000000001").pow(d("1e30")); },
                      "2.7182818284590452354"},
        OperationCase{"(-1)**1e30", [] { return d("-1").pow(d("1e30")); }, "1"},
        OperationCase{"(-1)**(1e30+1)", [] { return d("-1").pow(d("1000000000000000000000000000001")); }, "-1"}));

// The operation takes its context as an argument, so one case can be replayed under each mode and
// precision instead of the default context.
struct ExactCase {
  const char* description;
  std::function<Decimal(const DecimalContext&)> operation;
  const char* expected;
};

void PrintTo(const ExactCase& c, std::ostream* out) { *out << c.description; }

class ExactResults : public ::testing::TestWithParam<ExactCase> {};

// An exact result blurred by a binary approximation would round away from
// itself in some directed mode, so every mode must give it unchanged.
TEST_P(ExactResults, StayExactInEveryMode) {
  // The expected texts have far fewer than 20 digits, so neither precision leaves anything to
  // round and a single text serves both.
  for (const std::int64_t precision : {20, 50}) {
    for (int mode = 0; mode <= 8; ++mode) {
      const DecimalContext context{precision, static_cast<Rounding>(mode)};
      EXPECT_EQ(GetParam().operation(context).toString(), GetParam().expected)
          << GetParam().description << " mode " << mode << " precision " << precision;
    }
  }
}

// Results that logarithms or roots could easily miss by a hair. If log(8, 2) were computed
// slightly under 3, Down would print 2.999…, and slightly over, Up would print more than 3.
// Fractional powers are exact when the root is: 16**0.75 is the fourth root 2 cubed, so 8, and
// 32**0.2 is the fifth root, 2. log(32, 4) is 5/2 because 32 = 2^5 and 4 = 2^2. 2**3**2 groups
// from the right, giving 2**9 = 512 and not 8**2 = 64.
INSTANTIATE_TEST_SUITE_P(
    Decimal, ExactResults,
    ::testing::Values(
        ExactCase{"sqrt(16)", [](auto& c) { return d("16").sqrt(c); }, "4"},
        ExactCase{"sqrt(0.0625)", [](auto& c) { return d("0.0625").sqrt(c); }, "0.25"},
        ExactCase{"sqrt(1.21e-200)", [](auto& c) { return d("1.21e-200").sqrt(c); }, "1.1e-100"},
        ExactCase{"log(8, 2)", [](auto& c) { return d("8").log(d("2"), c); }, "3"},
        ExactCase{"log(0.125, 2)", [](auto& c) { return d("0.125").log(d("2"), c); }, "-3"},
        ExactCase{"log(2, 0.5)", [](auto& c) { return d("2").log(d("0.5"), c); }, "-1"},
        ExactCase{"log(32, 4)", [](auto& c) { return d("32").log(d("4"), c); }, "2.5"},
        ExactCase{"log(1e-12, 1000)", [](auto& c) { return d("1e-12").log(d("1000"), c); }, "-4"},
        ExactCase{"log(1e-3000000, 10)", [](auto& c) { return d("1e-3000000").log(d("10"), c); }, "-3000000"},
        ExactCase{"log(1, 7)", [](auto& c) { return d("1").log(d("7"), c); }, "0"},
        ExactCase{"lg(1000)", [](auto& c) { return d("1000").log10(c); }, "3"},
        ExactCase{"lg(0.001)", [](auto& c) { return d("0.001").log10(c); }, "-3"},
        ExactCase{"ln(1)", [](auto& c) { return d("1").ln(c); }, "0"},
        ExactCase{"exp(0)", [](auto& c) { return d("0").exp(c); }, "1"},
        ExactCase{"cos(0)", [](auto& c) { return d("0").cos(c); }, "1"},
        ExactCase{"acos(1)", [](auto& c) { return d("1").acos(c); }, "0"},
        ExactCase{"sin(0)", [](auto& c) { return d("0").sin(c); }, "0"},
        ExactCase{"10**21", [](auto& c) { return d("10").pow(d("21"), c); }, "1e+21"},
        ExactCase{"2**-1", [](auto& c) { return d("2").pow(d("-1"), c); }, "0.5"},
        ExactCase{"1.1**2", [](auto& c) { return d("1.1").pow(d("2"), c); }, "1.21"},
        ExactCase{"2**3**2", [](auto& c) { return d("2").pow(d("3").pow(d("2"), c), c); }, "512"},
        ExactCase{"4**0.5", [](auto& c) { return d("4").pow(d("0.5"), c); }, "2"},
        ExactCase{"32**0.2", [](auto& c) { return d("32").pow(d("0.2"), c); }, "2"},
        ExactCase{"16**0.75", [](auto& c) { return d("16").pow(d("0.75"), c); }, "8"},
        ExactCase{"100**-0.5", [](auto& c) { return d("100").pow(d("-0.5"), c); }, "0.1"},
        ExactCase{"0.25**1.5", [](auto& c) { return d("0.25").pow(d("1.5"), c); }, "0.125"},
        ExactCase{"1**0.3", [](auto& c) { return d("1").pow(d("0.3"), c); }, "1"},
        ExactCase{"x**1 rounds", [](auto& c) { return d("0.5").pow(d("1"), c); }, "0.5"}));

// A tie is harder than an exact result that fits. If the operation handed on an approximation
// slightly above 2.5, HalfDown and HalfEven would print 3 instead of 2; slightly below, HalfUp and
// HalfCeil would print 2 instead of 3. The exact value has to reach the rounding step.
TEST(ExactTies, RoundByTheModeLikeAnyOtherTie) {
  // 2.5 = log(32, 4) = sqrt(6.25) = 6.25**0.5 exactly, at one digit a tie.
  const char* expected[9] = {"3", "2", "3", "2", "3", "2", "2", "3", "2"};
  for (int mode = 0; mode <= 8; ++mode) {
    const DecimalContext context{1, static_cast<Rounding>(mode)};
    EXPECT_EQ(d("32").log(d("4"), context).toString(), expected[mode]) << "mode " << mode;
    EXPECT_EQ(d("6.25").sqrt(context).toString(), expected[mode]) << "mode " << mode;
    EXPECT_EQ(d("6.25").pow(d("0.5"), context).toString(), expected[mode]) << "mode " << mode;
    // 1/0.4 is 2.5 as well, so a negative exponent has to arrive at the same tie.
    EXPECT_EQ(d("0.4").pow(d("-1"), context).toString(), expected[mode]) << "mode " << mode;
  }
}

TEST(Comparisons, OrderEveryValueAndAnswerFalseForNaN) {
  const Decimal nan = Decimal::nan();
  // The list includes NaN itself, so nan.eq(nan) must be false too. NaN stands on the left in the
  // first three checks and on the right in the last two, since either side alone must be enough.
  for (const Decimal& other : {Decimal(1), nan, Decimal::infinity()}) {
    EXPECT_FALSE(nan.eq(other));
    EXPECT_FALSE(nan.lt(other));
    EXPECT_FALSE(nan.lte(other));
    EXPECT_FALSE(other.gt(nan));
    EXPECT_FALSE(other.gte(nan));
  }
  // The sign of zero does not count in comparison, although isNegative still reports it.
  EXPECT_TRUE(d("-0").eq(d("0")));
  EXPECT_TRUE(d("1.0").equals(d("1")));
  // The place of the leading digit decides before the digits do: 999 is the larger coefficient
  // here, but its number is smaller.
  EXPECT_TRUE(d("1e9000000000000000").gt(d("9.99e8999999999999999")));
  EXPECT_TRUE(d("-Infinity").lt(d("-1e9000000000000000")));
  // The operands differ only in the 29th decimal place, beyond the default 20 digits, so
  // comparison must not round first. For negative numbers the order turns round.
  EXPECT_TRUE(d("0.1").lt(d("0.10000000000000000000000000001")));
  EXPECT_TRUE(d("-0.1").gt(d("-0.10000000000000000000000000001")));
  // 120 and 1.2e2 are the same value, so only the "or equal" part makes this true.
  EXPECT_TRUE(d("120").greaterThanOrEqualTo(d("1.2e2")));
  // With trailing zeros removed, 100 has coefficient 1, so comparing coefficients alone would put
  // 99 above it.
  EXPECT_TRUE(d("99").lessThan(d("100")));
  EXPECT_TRUE(d("Infinity").eq(d("Infinity")));
  EXPECT_EQ(d("-3").compare(d("2")), -1);
  // sign gives a Decimal and not an int, which lets it pass NaN on.
  EXPECT_EQ(d("5").sign().toString(), "1");
  EXPECT_EQ(d("-5").sign().toString(), "-1");
  EXPECT_EQ(d("0").sign().toString(), "0");
  EXPECT_TRUE(d("NaN").sign().isNaN());
}

TEST(Predicates, DescribeTheValue) {
  // 1e3 has no fractional part even though it is written with an exponent. An infinity does not
  // count as an integer.
  EXPECT_TRUE(d("1e3").isInteger());
  EXPECT_FALSE(d("1.5").isInteger());
  EXPECT_FALSE(d("Infinity").isInteger());
  // -0 is negative and zero at once, so isNegative does not mean less than zero. NaN reports no
  // sign.
  EXPECT_TRUE(d("-0").isNegative());
  EXPECT_TRUE(d("-Infinity").isNegative());
  EXPECT_FALSE(d("NaN").isNegative());
  EXPECT_TRUE(d("-0").isZero());
  EXPECT_EQ(d("-2.5").abs().toString(), "2.5");
  EXPECT_EQ(d("2.5").neg().toString(), "-2.5");
  // Negation leaves NaN as NaN, and the check uses isNaN because eq would answer false.
  EXPECT_TRUE(d("NaN").neg().isNaN());
}

}  // namespace
}  // namespace hydrova
