#include "core/decimal/decimal.h"
#include "core/formula/formula.h"
#include "core/formula/tests/formula_test_support.h"

#include <gmock/gmock.h>

#include <set>
#include <string>

namespace hydrova::formula::testing {
namespace {

class FunctionGives : public DefaultSettings, public ::testing::WithParamInterface<FormulaCase> {};

TEST_P(FunctionGives, Result) { EXPECT_EQ(evalDecimal(GetParam().formula), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Results, FunctionGives, ::testing::Values(
    FormulaCase{"ln(1)", "0"},
    FormulaCase{"ln(10)", "2.302585092994045684"},
    FormulaCase{"ln(0)", "-Infinity"},
    FormulaCase{"ln(-1)", "NaN"},
    FormulaCase{"lg(1000)", "3"},
    FormulaCase{"log(8,2)", "3"},
    FormulaCase{"sqrt(2)", "1.4142135623730950488"},
    FormulaCase{"sqrt(-1)", "NaN"},
    FormulaCase{"sqr(1.5)", "2.25"},
    FormulaCase{"abs(-2.5)", "2.5"},
    FormulaCase{"sin(0)", "0"},
    FormulaCase{"cos(0)", "1"},
    FormulaCase{"tan(0)", "0"},
    FormulaCase{"asin(1)", "1.5707963267948966192"},
    FormulaCase{"acos(1)", "0"},
    FormulaCase{"acos(2)", "NaN"},
    FormulaCase{"atan(1)", "0.78539816339744830962"},
    FormulaCase{"max(3,1,2)", "3"},
    FormulaCase{"min(3,1,2)", "1"},
    FormulaCase{"max(1,sqrt(-1))", "NaN"},
    FormulaCase{"round(2.5, 0)", "3"},
    FormulaCase{"round(-2.5, 7)", "-3"},
    FormulaCase{"round(2.4, 'ignored')", "2"},
    FormulaCase{"ceil(1.2)", "2"},
    FormulaCase{"floor(-1.2)", "-2"},
    FormulaCase{"sign(-5)", "-1"},
    FormulaCase{"sign(0)", "0"},
    FormulaCase{"sign(sqrt(-1))", "NaN"},
    FormulaCase{"exp(1)", "2.7182818284590452354"},
    FormulaCase{"pow(2,10)", "1024"},
    FormulaCase{"pow(-8,1/3)", "NaN"},
    FormulaCase{"(-8)**(1/3)", "NaN"},
    FormulaCase{"pi()", "3.14159265358979323846"},
    FormulaCase{"e()", "2.71828182845904523536"}));

INSTANTIATE_TEST_SUITE_P(ToFixedCutsText, FunctionGives, ::testing::Values(
    FormulaCase{"tofixed(1.25, 1)", "1.2"},
    FormulaCase{"tofixed(2.5, 0)", "2"},
    FormulaCase{"tofixed(3, 2)", "3.00"},
    FormulaCase{"tofixed(1.999, 2)", "1.99"},
    FormulaCase{"tofixed(-1.25, 1)", "-1.2"},
    FormulaCase{"tofixed(-0.05, 1)", "-0.0"},
    FormulaCase{"tofixed(0.0000001, 8)", "0.00000010"},
    FormulaCase{"tofixed(0.0000001, 3)", "0.000"},
    FormulaCase{"tofixed(1e21, 0)", "1000000000000000000000"},
    FormulaCase{"tofixed(1e-300, 2)", "0.00"},
    FormulaCase{"ToFixed('12.3456', '2')", "12.34"},
    FormulaCase{"tofixed('', 2)", "0.00"},
    FormulaCase{"tofixed('abc', 1)", "0.0"},
    FormulaCase{"tofixed(sqrt(-1), 1)", "0.0"},
    FormulaCase{"tofixed(1e999999999, 2)", "Infinity"}));

// Reducing such an angle would take minutes; it ends at once as NaN or as a
// refusal, whichever the decimal arithmetic gives for its size.
TEST_F(DefaultSettings, AnglesBeyondAnyRealOneEndAtOnce) {
  for (const char* formula : {"sin(10**10**10)", "cos(-(10**10000))", "tan(10**20000)", "sin(10**(10**15))"}) {
    EXPECT_THAT(failureOf(formula),
                ::testing::AnyOf("no failure, result NaN", "[DecimalError] Precision limit exceeded"))
        << formula;
  }
  EXPECT_EQ(evalDecimal("sin(10**100)"), "-0.37237612366127668826");
}

TEST_F(DefaultSettings, ToFixedRefusesBadPlacesAndHugeTexts) {
  EXPECT_EQ(failureOf("tofixed(1, -1)"), "[DecimalError] Invalid argument: -1");
  EXPECT_EQ(failureOf("tofixed(1, 1.5)"), "[DecimalError] Invalid argument: 1.5");
  EXPECT_EQ(failureOf("tofixed(1, 'x')"), "[DecimalError] Invalid argument: x");
  EXPECT_EQ(failureOf("tofixed(1, 1e9)"), "[DecimalError] Invalid argument: 1000000000");
  EXPECT_EQ(failureOf("tofixed(1e300**4000, 0)"), "tofixed函数的结果过长");
  EXPECT_EQ(evalDecimal("tofixed(1, 20)"), "1.00000000000000000000");
}

// Every function with a wrong number of arguments, each message as it is.
class WrongArgumentCount : public DefaultSettings, public ::testing::WithParamInterface<FormulaCase> {};

TEST_P(WrongArgumentCount, Message) { EXPECT_EQ(failureOf(GetParam().formula), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Functions, WrongArgumentCount, ::testing::Values(
    FormulaCase{"ln()", "ln函数需要一个参数"},
    FormulaCase{"lg(1,2)", "lg函数需要c参数"},
    FormulaCase{"log(8)", "log函数需要两个参数"},
    FormulaCase{"sqrt()", "sqrt函数需要一个参数"},
    FormulaCase{"sqr(1,2)", "sqr函数需要一个参数"},
    FormulaCase{"abs()", "abs函数需要一个参数"},
    FormulaCase{"sin()", "sin函数需要一个参数"},
    FormulaCase{"cos(1,2)", "cos函数需要一个参数"},
    FormulaCase{"tan()", "tan函数需要一个参数"},
    FormulaCase{"asin()", "asin函数需要一个参数"},
    FormulaCase{"acos()", "acos函数需要一个参数"},
    FormulaCase{"atan()", "atan函数需要一个参数"},
    FormulaCase{"max(1)", "max函数需要至少两个参数"},
    FormulaCase{"min()", "min函数需要至少两个参数"},
    FormulaCase{"round(1)", "round函数需要两个参数"},
    FormulaCase{"round(1,2,3)", "round函数需要两个参数"},
    FormulaCase{"tofixed(1)", "tofixed函数需要两个参数"},
    FormulaCase{"ceil()", "ceil函数需要一个参数"},
    FormulaCase{"floor(1,2)", "floor函数需要一个参数"},
    FormulaCase{"sign()", "sign函数需要一个参数"},
    FormulaCase{"exp()", "exp函数需要一个参数"},
    FormulaCase{"POW(1,2,3)", "pow函数需要两个参数"},
    FormulaCase{"random(1)", "random函数不需要参数"},
    FormulaCase{"pi(1)", "pi函数不需要参数"},
    FormulaCase{"E(1)", "e函数不需要参数"}));

TEST_F(DefaultSettings, RandomCarriesThePrecisionsDigits) {
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    const Decimal r(evalDecimal("random()"));
    ASSERT_TRUE(r.gte(Decimal(0)) && r.lt(Decimal(1))) << r.toString();
    ASSERT_GE(r.exponent(), -20) << r.toString();  // no more than 20 decimal places
    seen.insert(r.toString());
  }
  EXPECT_GT(seen.size(), 190u);

  useSettings(40, 4);
  bool longerThanTwenty = false;
  for (int i = 0; i < 20 && !longerThanTwenty; ++i) {
    longerThanTwenty = Decimal(evalDecimal("random()")).exponent() < -20;
  }
  EXPECT_TRUE(longerThanTwenty);
}

}  // namespace
}  // namespace hydrova::formula::testing
