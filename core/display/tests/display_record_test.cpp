#include "core/display/display_record.h"

#include "core/display/tests/settings_scope.h"

#include <gtest/gtest.h>

namespace hydrova {
namespace {

TEST(ClearResults, ResetsEachFieldToTheEmptyValueOfItsKind) {
  Record record = {{"S_流速_ms", "1.23"}, {"I_管材id", 7},   {"S_比例", 0.5},
                   {"B_满流", true},       {"A_列表", {"a"}}, {"S_空", nullptr}};
  clearResults(record);
  Record expected = {{"S_流速_ms", ""}, {"I_管材id", 0}, {"S_比例", 0},
                     {"B_满流", false}, {"A_列表", nullptr}, {"S_空", nullptr}};
  EXPECT_EQ(record, expected);
  // Field order is part of the record's contract with reports and saves.
  EXPECT_EQ(record.begin().key(), "S_流速_ms");
}

Record headLossState(const char* mainUnit) {
  return {{"S_压力主单位", mainUnit},
          {"S_流速_ms", "1.234"},
          {"S_沿程水头损失_mpa", "0.0123456"},
          {"S_沿程水头损失_kpa", "12.3456"},
          {"S_沿程水头损失_mh2o", "1.25891"},
          {"S_单位长度水头损失_kpam", "0.0123"},
          {"S_单位长度水头损失_mpam", "0.0000123"}};
}

Record headLossDisplay() {
  return {{"S_流速_ms", ""}, {"S_沿程水头损失", ""}, {"S_单位长度水头损失", ""}, {"S_备注", "保留"}};
}

struct MainUnitCase {
  const char* unit;
  const char* headLoss;
  const char* unitHeadLoss;
};

class FillDisplayMainUnit : public ::testing::TestWithParam<MainUnitCase> {};

TEST_P(FillDisplayMainUnit, ShowsPressuresInTheMainUnit) {
  testing::SettingsScope defaults;
  Record display = headLossDisplay();
  fillDisplay(headLossState(GetParam().unit), display);
  EXPECT_EQ(display["S_流速_ms"], "1.23");
  EXPECT_EQ(display["S_沿程水头损失"], GetParam().headLoss);
  EXPECT_EQ(display["S_单位长度水头损失"], GetParam().unitHeadLoss);
  EXPECT_EQ(display["S_备注"], "保留") << "a key without a state field keeps its text";
}

INSTANTIATE_TEST_SUITE_P(Units, FillDisplayMainUnit,
                         ::testing::Values(MainUnitCase{"KPa", "12.35", "0.012"},
                                           MainUnitCase{"MPa", "0.012", "0.000012"},
                                           MainUnitCase{"mH2O", "1.26", ""}));

TEST(FillDisplay, PrefersTheFieldOfTheSameKeyAndNeedsAMainUnitForSuffixes) {
  testing::SettingsScope defaults;
  Record state = {{"S_沿程水头损失", "5"}, {"S_沿程水头损失_kpa", "12.3456"}, {"S_压力主单位", "KPa"}};
  Record display = {{"S_沿程水头损失", ""}};
  fillDisplay(state, display);
  EXPECT_EQ(display["S_沿程水头损失"], "5.00");

  Record noUnit = {{"S_沿程水头损失_kpa", "12.3456"}};
  Record untouched = {{"S_沿程水头损失", "旧值"}};
  fillDisplay(noUnit, untouched);
  EXPECT_EQ(untouched["S_沿程水头损失"], "旧值");
}

}  // namespace
}  // namespace hydrova
