#include "core/formula/formula.h"
#include "core/formula/tests/formula_test_support.h"

#include <string>

namespace hydrova::formula::testing {
namespace {

class FailsWith : public DefaultSettings, public ::testing::WithParamInterface<FormulaCase> {};

TEST_P(FailsWith, Message) { EXPECT_EQ(failureOf(GetParam().formula), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(SyntaxErrorsWithPosition, FailsWith, ::testing::Values(
    FormulaCase{"/1000", "Unexpected \"/\" at character 0"},
    FormulaCase{"2*)", "Expected expression after * at character 2"},
    FormulaCase{"1+", "Expected expression after + at character 2"},
    FormulaCase{"1+ ", "Expected expression after + at character 3"},
    FormulaCase{"2***2", "Expected expression after ** at character 3"},
    FormulaCase{"-", "missing unaryOp argument at character 1"},
    FormulaCase{"2*-", "missing unaryOp argument at character 3"},
    FormulaCase{"1e", "Expected exponent (1e) at character 2"},
    FormulaCase{"1e+x", "Expected exponent (1e+x) at character 3"},
    FormulaCase{"2x", "Variable names cannot start with a number (2x) at character 1"},
    FormulaCase{"1.5e3km", "Variable names cannot start with a number (1.5e3k) at character 5"},
    FormulaCase{"1.2.3", "Unexpected period at character 3"},
    FormulaCase{".", "Unexpected period at character 1"},
    FormulaCase{"'abc", "Unclosed quote after \"abc\" at character 4"},
    FormulaCase{"a.1", "Unexpected 1 at character 2"},
    FormulaCase{"a.", "Unexpected  at character 2"},
    FormulaCase{"max(,1)", "Unexpected token , at character 5"},
    FormulaCase{"max(1,)", "Unexpected token ) at character 7"},
    FormulaCase{"max(1,2 3)", "Expected comma at character 8"},
    FormulaCase{"max(1", "Expected ) at character 5"},
    FormulaCase{"max(1,", "Expected ) at character 6"},
    FormulaCase{"(1", "Unclosed ( at character 2"},
    FormulaCase{"a[1", "Unclosed [ at character 3"},
    FormulaCase{"a[]", "Unexpected \"]\" at character 2"},
    FormulaCase{"1?", "Expected expression at character 2"},
    FormulaCase{"1?2", "Expected : at character 3"},
    FormulaCase{"1?2:", "Expected expression at character 4"},
    FormulaCase{"( )", "Unexpected \")\" at character 2"},
    FormulaCase{"()+1", "Unexpected \"+\" at character 2"},
    // Positions count characters, not bytes.
    FormulaCase{"流量+", "Expected expression after + at character 3"},
    FormulaCase{"1e流", "Expected exponent (1e流) at character 2"}));

INSTANTIATE_TEST_SUITE_P(EvaluationErrors, FailsWith, ::testing::Values(
    FormulaCase{"5/0", "除法运算分母不能为0！"},
    FormulaCase{"0/0", "除法运算分母不能为0！"},
    FormulaCase{"5/(1-1)", "除法运算分母不能为0！"},
    FormulaCase{"5%2", "无法识别的操作符%"},
    FormulaCase{"1<=2", "无法识别的操作符<="},
    FormulaCase{"1>>>2", "无法识别的操作符>>>"},
    FormulaCase{"1===1", "无法识别的操作符==="},
    FormulaCase{"1??2", "无法识别的操作符??"},
    FormulaCase{"1&&2", "无法识别的操作符&&"},
    FormulaCase{"!1", "无法识别的一元操作符: !"},
    FormulaCase{"~1", "无法识别的一元操作符: ~"},
    FormulaCase{"1>0?1:2", "无法识别的语法: ConditionalExpression"},
    FormulaCase{"", "无法识别的语法: Compound"},
    FormulaCase{"  ", "无法识别的语法: Compound"},
    FormulaCase{"1;2", "无法识别的语法: Compound"},
    FormulaCase{"1 2", "无法识别的语法: Compound"},
    FormulaCase{"(1,2)", "无法识别的语法: SequenceExpression"},
    FormulaCase{"[1,2]", "无法识别的语法: ArrayExpression"},
    FormulaCase{"a.b", "无法识别的语法: MemberExpression"},
    FormulaCase{"a?.b", "无法识别的语法: MemberExpression"},
    FormulaCase{"a[0]", "无法识别的语法: MemberExpression"},
    FormulaCase{"this", "无法识别的语法: ThisExpression"},
    FormulaCase{"1+(1,2)", "无法识别的语法: SequenceExpression"},
    FormulaCase{"pow(2)", "pow函数需要两个参数"},
    FormulaCase{"foo(1)", "无法识别的函数: foo"},
    FormulaCase{"FOO(1)", "无法识别的函数: foo"},
    FormulaCase{"(2)(3)", "无法识别的函数: Literal"},
    FormulaCase{"a.b(1)", "无法识别的函数: MemberExpression"},
    FormulaCase{"pi*2", "无效的变量:pi"},
    FormulaCase{"e", "无效的变量:e"},
    FormulaCase{"sqrt", "无效的变量:sqrt"},
    FormulaCase{"undefined/1000", "无效的变量:undefined"},
    FormulaCase{"NaN*1", "无效的变量:NaN"},
    FormulaCase{"'abc'*1", "[DecimalError] Invalid argument: abc"},
    FormulaCase{"1+' 5'", "[DecimalError] Invalid argument:  5"},
    FormulaCase{"true+1", "[DecimalError] Invalid argument: true"},
    FormulaCase{"-null", "[DecimalError] Invalid argument: null"},
    FormulaCase{"sqrt('x')", "[DecimalError] Invalid argument: x"},
    // Operands are evaluated left first, then turned into decimals, then
    // the operator is looked at.
    FormulaCase{"x%'a'", "无效的变量:x"},
    FormulaCase{"'a'%x", "无效的变量:x"},
    FormulaCase{"'a'%2", "[DecimalError] Invalid argument: a"},
    // Arguments are evaluated before the function is looked up.
    FormulaCase{"foo(1/0)", "除法运算分母不能为0！"}));

TEST_F(DefaultSettings, DeepNestingIsRefusedWithoutExhaustingTheStack) {
  const std::string tooDeep = "Formula nested more than 256 levels deep at character ";
  std::string powers;
  for (int i = 0; i < 10000; ++i) powers += "2**";
  const std::string formulas[] = {
      std::string(10000, '(') + "1" + std::string(10000, ')'),
      std::string(10000, '-') + "1",
      std::string(100000, '('),
      powers + "2",
      std::string(10000, '[') + "1",
      [] { std::string s; for (int i = 0; i < 10000; ++i) s += "sqrt("; return s + "1"; }(),
      [] { std::string s; for (int i = 0; i < 10000; ++i) s += "1?"; return s; }(),
      [] { std::string s; for (int i = 0; i < 10000; ++i) s += "1?1:"; return s + "1"; }(),
  };
  for (const std::string& formula : formulas) {
    EXPECT_EQ(failureOf(formula).rfind(tooDeep, 0), 0u) << formula.substr(0, 20) << ": " << failureOf(formula);
  }
}

TEST_F(DefaultSettings, NestingLimitCountsLevels) {
  EXPECT_EQ(failureOf(std::string(257, '-') + "1"), "Formula nested more than 256 levels deep at character 256");
  EXPECT_EQ(evalDecimal(std::string(255, '-') + "1"), "-1");
}

}  // namespace
}  // namespace hydrova::formula::testing
