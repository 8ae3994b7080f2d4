#include "core/hydraulics/ditch_flow.h"

#include "core/display/diagnostics.h"
#include "core/hydraulics/tests/decimal_expectations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>

namespace hydrova {
namespace {

using testing_support::numberOf;

// Keeps the search's evaluation-count lines out of the test output.
class QuietDiagnostics : public testing::Test {
 protected:
  void SetUp() override { previous_ = setDiagnosticSink([](std::string_view) {}); }
  void TearDown() override { setDiagnosticSink(previous_); }

 private:
  DiagnosticSink previous_;
};

// Manning flow of the section in doubles, written independently of the
// routine: area, wetted perimeter, R = A/P, v = R^(2/3)·S^(1/2)/n.
struct DoubleDitch {
  double b, n, slope, m1, m2;
  bool hasBottom, closedTop;

  double flowAt(double h) const {
    double base = hasBottom ? b : 0;
    double top = base + (m1 + m2) * h;
    double area = (base + top) / 2 * h;
    double perimeter = base + h * (std::hypot(1, m1) + std::hypot(1, m2)) + (closedTop ? top : 0);
    return area * std::pow(area / perimeter, 2.0 / 3.0) * std::sqrt(slope / 1000) / n;
  }

  DitchSection section() const {
    auto text = [](double x) {
      std::ostringstream out;
      out.precision(6);
      out << x;
      return out.str();
    };
    return {text(b), text(n), text(slope), text(m1), text(m2), hasBottom, closedTop};
  }
};

class DitchFlowForDepth : public QuietDiagnostics, public testing::WithParamInterface<DoubleDitch> {};

TEST_P(DitchFlowForDepth, AgreesWithTheDoubleFormula) {
  const DoubleDitch& ditch = GetParam();
  Record r = ditchFlowForDepth(ditch.section(), "0.35");
  ASSERT_EQ(r["error"], "");
  double q = ditch.flowAt(0.35);
  EXPECT_NEAR(numberOf(r["OUT_Q_m3s"]), q, q * 1e-12);
  EXPECT_NEAR(numberOf(r["OUT_R_m"]), numberOf(r["OUT_A_m2"]) / numberOf(r["OUT_X_m"]), 1e-15);
}

INSTANTIATE_TEST_SUITE_P(Sections, DitchFlowForDepth,
                         testing::Values(DoubleDitch{0.4, 0.013, 2, 0, 0, true, false},      // rectangle
                                         DoubleDitch{0.5, 0.025, 1.5, 1.5, 1, true, false},  // trapezoid
                                         DoubleDitch{0.5, 0.025, 1.5, 1.5, 1, true, true},   // covered
                                         DoubleDitch{0, 0.02, 3, 2, 2, false, false},        // triangle
                                         DoubleDitch{9, 0.02, 3, 2, 0.5, false, true}));     // covered triangle

TEST(DitchFlowForDepthFailure, ReportsTheFieldAndLeavesTheValuesEmpty) {
  std::vector<std::string> lines;
  DiagnosticSink previous = setDiagnosticSink([&](std::string_view line) { lines.emplace_back(line); });
  Record r = ditchFlowForDepth({"0.4", "abc", "2", "0", "0"}, "0.3");
  setDiagnosticSink(previous);
  EXPECT_EQ(r, (Record{{"error", "粗糙系数不是有效数字：abc"}, {"OUT_A_m2", ""}, {"OUT_X_m", ""},
                       {"OUT_R_m", ""}, {"OUT_V_ms", ""}, {"OUT_Q_m3s", ""}}));
  EXPECT_EQ(lines, std::vector<std::string>{"根据沟水深计算流量出错：粗糙系数不是有效数字：abc"});
}

using DitchDepthForFlow = QuietDiagnostics;

// The smallest millimetre depth whose flow reaches q, by scanning every
// millimetre from the bottom.
std::string bruteForceDepth(const DitchSection& ditch, const Decimal& q) {
  for (long long mm = 1;; ++mm) {
    std::string depth = Decimal(mm).times(Decimal("0.001")).toString();
    if (q.lte(Decimal(ditchFlowForDepth(ditch, depth)["OUT_Q_m3s"].get<std::string>()))) return depth;
  }
}

TEST_F(DitchDepthForFlow, FindsTheSmallestMillimetreDepthOfRandomChannels) {
  std::mt19937 random(7301);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int channel = 0; channel < 8; ++channel) {
    DoubleDitch shape{0.2 + 1.3 * unit(random), 0.011 + 0.02 * unit(random), 0.5 + 4 * unit(random),
                      2 * unit(random),          2 * unit(random),           unit(random) < 0.75,
                      unit(random) < 0.3};
    DitchSection ditch = shape.section();
    // A depth off the millimetre grid, so the answer must round it up.
    std::string trueDepth = Decimal(0.02 + 0.4 * unit(random)).toSignificantDigits(5).toString();
    std::string q = ditchFlowForDepth(ditch, trueDepth)["OUT_Q_m3s"];
    SCOPED_TRACE("channel " + std::to_string(channel) + " depth " + trueDepth);

    Record found = ditchDepthForFlow(q, ditch);
    ASSERT_EQ(found["error"], "");
    EXPECT_EQ(found["Out_H_m"], bruteForceDepth(ditch, Decimal(q)));
    EXPECT_EQ(found["OUT_Q_m3s"], ditchFlowForDepth(ditch, found["Out_H_m"])["OUT_Q_m3s"]);
  }
}

TEST_F(DitchDepthForFlow, RoundsAHalfMillimetreUp) {
  DitchSection ditch{"0.6", "0.014", "2", "1", "1"};
  std::string q = ditchFlowForDepth(ditch, "0.1235")["OUT_Q_m3s"];
  EXPECT_EQ(ditchDepthForFlow(q, ditch)["Out_H_m"], "0.124");
}

TEST_F(DitchDepthForFlow, StopsAtACoarseGridPointThatCarriesTheFlowExactly) {
  DitchSection ditch{"0.6", "0.014", "2", "1", "1"};
  for (std::string depth : {"1", "0.3", "0.25", "0.257"}) {
    std::string q = ditchFlowForDepth(ditch, depth)["OUT_Q_m3s"];
    EXPECT_EQ(ditchDepthForFlow(q, ditch)["Out_H_m"], depth);
  }
}

TEST_F(DitchDepthForFlow, AnswersTheFirstMillimetreForNoFlow) {
  DitchSection triangle{"0", "0.02", "3", "2", "2", false};
  Record r = ditchDepthForFlow("0", triangle);
  EXPECT_EQ(r["error"], "");
  EXPECT_EQ(r["Out_H_m"], "0.001");
}

TEST_F(DitchDepthForFlow, GivesUpBeyond1000Metres) {
  DitchSection ditch{"0.6", "0.014", "2", "1", "1"};
  std::string atLimit = ditchFlowForDepth(ditch, "1000")["OUT_Q_m3s"];
  EXPECT_EQ(ditchDepthForFlow(atLimit, ditch)["Out_H_m"], "1000");
  std::string beyond = Decimal(atLimit).plus(Decimal(1)).toString();
  EXPECT_EQ(ditchDepthForFlow(beyond, ditch), (Record{{"error", "出错：计算水深超过1000m！"}}));
}

TEST_F(DitchDepthForFlow, EndsWithTheErrorOfAFailingStep) {
  EXPECT_EQ(ditchDepthForFlow("0.1", {"0.6", "", "2", "1", "1"}), (Record{{"error", "粗糙系数不能为空"}}));
  EXPECT_EQ(ditchDepthForFlow("2)*(0", {"0.6", "0.014", "2", "1", "1"}),
            (Record{{"error", "[DecimalError] Invalid argument: 2)*(0"}}));
}

}  // namespace
}  // namespace hydrova
