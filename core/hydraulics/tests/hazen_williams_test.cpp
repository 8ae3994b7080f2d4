#include "core/hydraulics/hazen_williams.h"

#include "core/display/diagnostics.h"
#include "core/hydraulics/tests/decimal_expectations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hydrova {
namespace {

using testing_support::nearlyEqual;

// C = 120, q = 2 L/s, inner diameter 40.5 mm, 100 m, local losses 20 %.
// By hand, to 40 digits:
//   120^-1.85    = 0.000142401542889519445032571619
//   0.0405^-4.87 = 6049145.58682231522174410313384
//   0.002^1.85   = 0.0000101602756824662271227991654
//   i  = 105 · product = 0.918974631604468193742508319697 kPa/m
//   v  = 0.002 / (π · 0.02025²) = 1.55249449137041632208635282058 m/s
//   hy = i / 1000 · 100 = 0.0918974631604468193742508319697 MPa
//   hj = 0.2 · hy, total = 1.2 · hy
// Results carried into a later formula enter it with 17 significant
// digits (the literal's limit), so only the first steps agree to 20.
TEST(HazenWilliamsLoss, MatchesTheHandComputedLoss) {
  std::optional<Record> loss = hazenWilliamsLoss("120", "0.002", "40", "40.5", "100", "20", true);
  ASSERT_TRUE(loss.has_value());
  Record& r = *loss;
  EXPECT_EQ(r["S_实际计算管径_mm"], "40.5");
  EXPECT_TRUE(nearlyEqual(r["S_单位长度水头损失_mpam"], "0.000918974631604468193742508319697", "1e-16"));
  EXPECT_TRUE(nearlyEqual(r["S_平均流速_ms"], "1.55249449137041632208635282058", "1e-18"));
  EXPECT_TRUE(nearlyEqual(r["S_沿程水头损失_mpa"], "0.0918974631604468193742508319697", "1e-16"));
  EXPECT_TRUE(nearlyEqual(r["S_局部水头损失_mpa"], "0.0183794926320893638748501663939", "1e-16"));
  EXPECT_TRUE(nearlyEqual(r["S_全部水头损失_mpa"], "0.110276955792536183249100998364", "1e-16"));
}

TEST(HazenWilliamsLoss, UsesTheNominalSizeWithoutTheInnerFlag) {
  std::optional<Record> byNominal = hazenWilliamsLoss("120", "0.002", "40.5", "36", "100", "20", false);
  ASSERT_TRUE(byNominal.has_value());
  EXPECT_EQ((*byNominal)["S_实际计算管径_mm"], "40.5");
  EXPECT_TRUE(nearlyEqual((*byNominal)["S_平均流速_ms"], "1.55249449137041632208635282058", "1e-18"));
}

TEST(HazenWilliamsLoss, GivesNothingAndLogsWhenAStepFails) {
  std::vector<std::string> lines;
  DiagnosticSink previous = setDiagnosticSink([&](std::string_view line) { lines.emplace_back(line); });
  EXPECT_FALSE(hazenWilliamsLoss("2)*(0", "0.002", "40", "40.5", "100", "20", true).has_value());
  EXPECT_FALSE(hazenWilliamsLoss("120", "0.002", "40", "0", "100", "20", true).has_value());
  EXPECT_FALSE(hazenWilliamsLoss("120", "0.002", "40", "", "100", "20", true).has_value());
  setDiagnosticSink(previous);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "计算给水流速和水头损失时出错:海曾威廉系数不是有效数字：2)*(0");
  EXPECT_EQ(lines[2], "计算给水流速和水头损失时出错:计算管径不能为空");
}

}  // namespace
}  // namespace hydrova
