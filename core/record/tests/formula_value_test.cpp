#include "core/record/formula_value.h"

#include "core/formula/formula.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace hydrova {
namespace {

struct WrittenCase {
  Value value;
  std::string operand;
};

class FormulaValueWrites : public testing::TestWithParam<WrittenCase> {};

TEST_P(FormulaValueWrites, AsTheLiteralTheEngineReads) {
  EXPECT_EQ(formulaValue(GetParam().value, "流量"), GetParam().operand);
}

INSTANTIATE_TEST_SUITE_P(
    DecimalTextAndNumbers, FormulaValueWrites,
    testing::Values(WrittenCase{"12", "12"}, WrittenCase{"0.5", "0.5"}, WrittenCase{".5", ".5"},
                    WrittenCase{"5.", "5"}, WrittenCase{"+5", "5"}, WrittenCase{" 7.25\u3000", "7.25"},
                    WrittenCase{"1.2e-7", "1.2e-7"}, WrittenCase{"1e+21", "1e+21"},
                    WrittenCase{"3E5", "3E5"}, WrittenCase{"-3", "(-3)"},
                    WrittenCase{"-0.001", "(-0.001)"}, WrittenCase{"-2.5e-9", "(-2.5e-9)"},
                    WrittenCase{42, "42"}, WrittenCase{-8, "(-8)"}, WrittenCase{0.25, "0.25"},
                    WrittenCase{1e-7, "1e-7"}));

struct RefusedCase {
  Value value;
  std::string message;
};

class FormulaValueRefuses : public testing::TestWithParam<RefusedCase> {};

TEST_P(FormulaValueRefuses, WithAMessageNamingTheField) {
  try {
    formulaValue(GetParam().value, "流量");
    FAIL() << "accepted " << GetParam().value.dump();
  } catch (const FormulaError& error) {
    EXPECT_EQ(std::string(error.what()), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    AnythingButADecimalNumber, FormulaValueRefuses,
    testing::Values(RefusedCase{"2)*(0", "流量不是有效数字：2)*(0"},
                    RefusedCase{"abc", "流量不是有效数字：abc"},
                    RefusedCase{"1+1", "流量不是有效数字：1+1"},
                    RefusedCase{"pi()", "流量不是有效数字：pi()"},
                    RefusedCase{"1,000", "流量不是有效数字：1,000"},
                    RefusedCase{"0x10", "流量不是有效数字：0x10"},
                    RefusedCase{"1e", "流量不是有效数字：1e"},
                    RefusedCase{"1.2.3", "流量不是有效数字：1.2.3"},
                    RefusedCase{"--5", "流量不是有效数字：--5"},
                    RefusedCase{".", "流量不是有效数字：."},
                    RefusedCase{"-", "流量不是有效数字：-"},
                    RefusedCase{"NaN", "流量不是有效数字：NaN"},
                    RefusedCase{"Infinity", "流量不是有效数字：Infinity"},
                    RefusedCase{"-Infinity", "流量不是有效数字：-Infinity"},
                    RefusedCase{std::numeric_limits<double>::quiet_NaN(), "流量不是有效数字：NaN"},
                    RefusedCase{std::numeric_limits<double>::infinity(), "流量不是有效数字：Infinity"},
                    RefusedCase{true, "流量不是有效数字：true"},
                    RefusedCase{Value::array({1}), "流量不是有效数字：[1]"},
                    RefusedCase{"", "流量不能为空"}, RefusedCase{"  ", "流量不能为空"},
                    RefusedCase{nullptr, "流量不能为空"}));

TEST(FormulaText, FillsNamedPlaceholders) {
  EXPECT_EQ(formulaText("{流量}/(pi()*(({管径}/1000/2)**2))", {{"流量", "0.002"}, {"管径", 50}}),
            "0.002/(pi()*((50/1000/2)**2))");
  EXPECT_EQ(formulaText("{a}+{a}", {{"a", Decimal("1.5")}}), "1.5+1.5");
  EXPECT_EQ(formulaText("sqrt(2)", {}), "sqrt(2)");
}

TEST(FormulaText, TakesRecordFieldsAndNamesTheQuantityInMessages) {
  Record state = {{"S_流量_ls", "2.5"}, {"S_管长_m_tmp", "2)*(0"}};
  EXPECT_EQ(formulaText("{S_流量_ls}/1000", state), "2.5/1000");
  try {
    formulaText("{S_管长_m_tmp}*2", state);
    FAIL();
  } catch (const FormulaError& error) {
    EXPECT_STREQ(error.what(), "管长不是有效数字：2)*(0");
  }
}

TEST(FormulaText, RefusesPlaceholdersWithoutValue) {
  EXPECT_THROW(formulaText("{流量}*2", {{"管径", "1"}}), FormulaError);
  EXPECT_THROW(formulaText("{S_流量_ls}*2", Record::object()), FormulaError);
  EXPECT_THROW(formulaText("{流量*2", {{"流量", "1"}}), FormulaError);
}

// The engine's unary minus binds tighter than **, so a negative operand
// written bare would flip the meaning of powers and subtractions.
struct NegativeCase {
  std::string pattern;
  std::string value;
  std::string result;
};

class NegativeOperands : public testing::TestWithParam<NegativeCase> {};

TEST_P(NegativeOperands, KeepTheFormulasMeaning) {
  EXPECT_EQ(evalFormula(GetParam().pattern, {{"x", GetParam().value}}), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(
    PowersAndDifferences, NegativeOperands,
    testing::Values(NegativeCase{"{x}**2", "-3", "9"}, NegativeCase{"0-{x}**2", "-3", "-9"},
                    NegativeCase{"2**{x}", "-1", "0.5"}, NegativeCase{"3-{x}", "-5", "8"},
                    NegativeCase{"{x}*{x}", "-1.5", "2.25"}, NegativeCase{"10**{x}", "-2", "0.01"}));

TEST(EvalFormula, TypedTextCannotChangeTheFormula) {
  // Written bare, "2)*(0" would turn (q)*(2) into (2)*(0)*(2) = 0.
  EXPECT_THROW(evalFormula("({q})*(2)", {{"q", "2)*(0"}}), FormulaError);
  EXPECT_EQ(evalFormula("({q})*(2)", {{"q", "2"}}), "4");
}

}  // namespace
}  // namespace hydrova
