#include "core/hydraulics/economic_velocity.h"

#include "core/decimal/decimal.h"
#include "core/pipes/tests/pipe_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace hydrova {
namespace {

struct VelocityCase {
  std::string symbol;
  std::string size;
  int systemType;
  std::string velocity;
  bool good;
};

class EconomicVelocity : public testing::TestWithParam<VelocityCase> {};

TEST_P(EconomicVelocity, JudgesTheVelocityByTheSizesBand) {
  const VelocityCase& c = GetParam();
  Record verdict = checkEconomicVelocity(c.symbol, c.size, c.systemType, c.velocity);
  EXPECT_EQ(verdict["B_IsGoodSpeed"], c.good) << c.symbol << c.size << " v=" << c.velocity;
}

INSTANTIATE_TEST_SUITE_P(
    BoundsAndBands, EconomicVelocity,
    testing::Values(
        // Domestic cold water: both sides of each band's bound.
        VelocityCase{"DN", "100", 101, "1.8", true}, VelocityCase{"DN", "100", 101, "1.81", false},
        VelocityCase{"DN", "15", 101, "1.0", true}, VelocityCase{"DN", "20", 101, "1.01", false},
        VelocityCase{"DN", "40", 101, "1.2", true}, VelocityCase{"DN", "50", 101, "1.51", false},
        // Between two bands the last band's bound holds.
        VelocityCase{"DN", "22", 101, "1.7", true},
        // Outside diameters count as the nominal bore they serve.
        VelocityCase{"De", "110", 101, "1.8", true}, VelocityCase{"De", "110", 101, "1.81", false},
        VelocityCase{"De", "25", 101, "1.0", true}, VelocityCase{"De", "25", 101, "1.1", false},
        VelocityCase{"dn", "25", 101, "1.1", true}, VelocityCase{"De", "32", 101, "1.2", true},
        VelocityCase{"De", "63", 101, "1.5", true}, VelocityCase{"De", "63", 101, "1.6", false},
        VelocityCase{"DN", "DN100", 101, "1.8", true},
        // Hot water.
        VelocityCase{"DN", "20", 102, "0.8", true}, VelocityCase{"DN", "32", 102, "1.01", false},
        VelocityCase{"DN", "65", 102, "1.2", true},
        // Ranges include both ends.
        VelocityCase{"DN", "100", 109, "1.1", true}, VelocityCase{"DN", "100", 109, "1.3", false},
        VelocityCase{"DN", "100", 109, "0.9", false}, VelocityCase{"DN", "100", 109, "1.0", true},
        VelocityCase{"DN", "250", 106, "1.3", false}, VelocityCase{"DN", "300", 106, "1.3", true},
        VelocityCase{"DN", "250", 107, "2.0", true}, VelocityCase{"DN", "300", 107, "2.5", true},
        VelocityCase{"DN", "249", 113, "1.3", false}, VelocityCase{"DN", "250", 113, "1.3", true},
        VelocityCase{"DN", "1000", 113, "1.5", true}, VelocityCase{"DN", "999", 114, "2.5", true},
        VelocityCase{"DN", "1000", 114, "3.0", true}, VelocityCase{"DN", "500", 115, "1.0", true},
        VelocityCase{"DN", "600", 115, "0.9", false}, VelocityCase{"DN", "100", 105, "9.9", true},
        VelocityCase{"DN", "100", 201, "0.59", false}, VelocityCase{"DN", "100", 204, "10", true},
        // Unknown system type: never good.
        VelocityCase{"DN", "100", 999, "1", false}));

TEST(EconomicVelocityRule, NamesTheRuleOfTheSystemType) {
  EXPECT_EQ(checkEconomicVelocity("DN", "100", 101, "1")["S_SpeedRule"],
            "DN=15~20,v≤1.0;DN=25~40,v≤1.2;DN=50~70,v≤1.5;DN≥80,v≤1.8m/s");
  EXPECT_EQ(checkEconomicVelocity("DN", "100", 106, "1")["S_SpeedRule"],
            "DN≤250, 1.0m/s≤v≤1.2m/s；DN>250, 1.2m/s≤v≤1.6m/s");
  Record unknown = checkEconomicVelocity("DN", "100", 100, "1");
  EXPECT_EQ(unknown["S_SpeedRule"], "");
  EXPECT_EQ(unknown["B_IsGoodSpeed"], false);
}

TEST(EconomicVelocityRule, RaisesForAVelocityThatIsNoNumber) {
  EXPECT_THROW(checkEconomicVelocity("DN", "100", 101, "abc"), DecimalError);
}

TEST(SelectPipeByVelocity, TakesTheFirstSizeThatKeepsToTheRule) {
  // 2 L/s in galvanized steel: DN40 (41.3 mm) runs at 1.49 m/s > 1.2, DN50
  // (52.7 mm) at 0.917 m/s <= 1.5.
  Record steel = selectPipeByVelocity(testing_fixture::galvanizedSteelPipe(), 101, "0.002");
  EXPECT_EQ(steel["error"], "");
  EXPECT_EQ(steel["S_最优管径_mm"], "50");
  EXPECT_EQ(steel["S_最优流速_ms"].get<std::string>().substr(0, 8), "0.916893");

  // 0.5 L/s in PE: De25 (20.4 mm, counts as DN20) runs at 1.53 m/s > 1.0,
  // De32 (26 mm, counts as DN25) at 0.94 m/s <= 1.2.
  Record pe = selectPipeByVelocity(testing_fixture::pe100Sdr11Pipe(), 101, "0.0005");
  EXPECT_EQ(pe["S_最优管径_mm"], "32");
}

TEST(SelectPipeByVelocity, UsesTheNominalSizesWithoutTheInnerFlag) {
  // By nominal size DN40 gives 1.59 m/s, DN50 1.02 m/s.
  Record steel = selectPipeByVelocity(testing_fixture::galvanizedSteelPipe(), 101, "0.002", false);
  EXPECT_EQ(steel["S_最优管径_mm"], "50");
  EXPECT_EQ(steel["S_最优流速_ms"].get<std::string>().substr(0, 7), "1.01859");
}

TEST(SelectPipeByVelocity, ReportsWhenNoSizeIsLargeEnough) {
  Record none = selectPipeByVelocity(testing_fixture::galvanizedSteelPipe(), 101, "0.1");
  EXPECT_EQ(none, (Record{{"error", "请选择有更大管径的管材"}}));
}

TEST(SelectPipeByVelocity, ReportsAFailingStepByItsMessage) {
  Value pipe = testing_fixture::galvanizedSteelPipe();
  EXPECT_EQ(selectPipeByVelocity(pipe, 101, "2)*(0")["error"], "流量不是有效数字：2)*(0");
  pipe[6] = "15.7";  // fewer inner diameters than sizes
  EXPECT_EQ(selectPipeByVelocity(pipe, 101, "0.002")["error"], "计算管径不能为空");
}

}  // namespace
}  // namespace hydrova
