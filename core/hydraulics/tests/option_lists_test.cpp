#include "core/hydraulics/option_lists.h"

#include "core/hydraulics/economic_velocity.h"
#include "core/hydraulics/stack_capacity.h"

#include <gtest/gtest.h>

namespace hydrova {
namespace {

// Every listed type must be one the routines know, or a choice in a
// drop-down would silently give no rule or no stack.
TEST(OptionLists, EverySystemTypeHasAVelocityRule) {
  for (const auto* list : {&systemTypeOptions(), &domesticSystemTypeOptions(), &gravityDrainageTypeOptions()}) {
    for (const Option& option : *list) {
      EXPECT_NE(checkEconomicVelocity("DN", "100", option.value.get<int>(), "1")["S_SpeedRule"], "")
          << option.text;
    }
  }
}

TEST(OptionLists, EveryStackTypeHasACapacity) {
  ASSERT_EQ(stackTypeOptions().size(), 19u);
  for (const Option& option : stackTypeOptions()) {
    EXPECT_EQ(stackCapacity(option.value.get<int>(), "0.5", "DN")["error"], "") << option.text;
  }
}

TEST(OptionLists, ListsKeepTheirOrderAndTexts) {
  EXPECT_EQ(systemTypeOptions().front(), (Option{101, "生活冷水管道"}));
  EXPECT_EQ(systemTypeOptions().back(), (Option{115, "室外长距离管道"}));
  EXPECT_EQ(domesticSystemTypeOptions(), (std::vector<Option>{{101, "生活冷水管道"}, {102, "生活热水管道"}}));
  EXPECT_EQ(gravityDrainageTypeOptions().back(), (Option{204, "重力流金属雨水及合流管"}));
  EXPECT_EQ(stackTypeOptions()[10], (Option{11, "特殊单立管:AD系统(塑料内螺旋管)"}));
  ASSERT_EQ(buildingTypeOptions().size(), 10u);
  EXPECT_EQ(buildingTypeOptions()[6], (Option{7, "体育场馆的运动员休息室、健身中心的卫生间"}));
}

}  // namespace
}  // namespace hydrova
