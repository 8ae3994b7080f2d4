#include "app/window/open_tools.h"

#include <gtest/gtest.h>

namespace hydrova::app {
namespace {

std::vector<int> ids(const OpenTools& tools) {
  std::vector<int> out;
  for (const auto& entry : tools.entries()) out.push_back(entry.toolId);
  return out;
}

// Opens the tools one after another, a second apart.
OpenTools opened(const std::vector<int>& toolIds, int maxCount = 9) {
  OpenTools tools;
  std::int64_t now = 1000;
  for (const int id : toolIds) tools.makeCurrent(id, "t" + std::to_string(id), now += 1000, maxCount, false);
  return tools;
}

TEST(OpenTools, NewToolsGoRightAfterTheCurrentOne) {
  OpenTools tools = opened({1001, 1002, 1003});
  EXPECT_EQ(ids(tools), (std::vector<int>{1001, 1002, 1003}));
  EXPECT_EQ(tools.position(), 2);
  // Back to the first, then a new tool lands after it, not at the end.
  tools.stepBack(10'000, 9);
  tools.stepBack(11'000, 9);
  ASSERT_EQ(tools.currentId(), 1001);
  tools.makeCurrent(2001, "t", 12'000, 9, false);
  EXPECT_EQ(ids(tools), (std::vector<int>{1001, 2001, 1002, 1003}));
  EXPECT_EQ(tools.position(), 1);
  EXPECT_EQ(tools.animation(), kSlideFromRight);
}

TEST(OpenTools, TheTenthToolClosesTheLeastRecentlyUsedAndTakesThePlaceAfterTheCurrent) {
  OpenTools tools = opened({1, 2, 3, 4, 5, 6, 7, 8, 9});
  // Bring 1 forward: it moves right after the current (the last, so to 0)
  // and becomes the most recent; 2 is now the oldest.
  tools.makeCurrent(1, "t1", 20'000, 9, false);
  ASSERT_EQ(tools.position(), 0);
  tools.makeCurrent(3, "t3", 21'000, 9, false);  // 3 moves to position 1
  ASSERT_EQ(ids(tools), (std::vector<int>{1, 3, 2, 4, 5, 6, 7, 8, 9}));
  const auto closed = tools.makeCurrent(10, "t10", 22'000, 9, false);
  ASSERT_TRUE(closed.has_value());
  EXPECT_EQ(*closed, 2);
  EXPECT_EQ(ids(tools), (std::vector<int>{1, 3, 10, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(tools.position(), 2);
  EXPECT_EQ(tools.currentId(), 10);
}

TEST(OpenTools, AFullListWrapsTheTargetToTheFrontAfterTheLastPlace) {
  OpenTools tools = opened({1, 2, 3}, 3);
  ASSERT_EQ(tools.position(), 2);
  const auto closed = tools.makeCurrent(4, "t4", 50'000, 3, false);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(ids(tools), (std::vector<int>{4, 2, 3}));
  EXPECT_EQ(tools.position(), 0);
}

TEST(OpenTools, TheOldestIsMovedToTheTargetBeforeItIsReplaced) {
  OpenTools tools = opened({1, 2, 3}, 3);
  tools.stepBack(9'000, 3);
  tools.stepBack(9'500, 3);  // walking the list keeps the time stamps
  ASSERT_EQ(tools.currentId(), 1);
  const auto closed = tools.makeCurrent(4, "t4", 10'000, 3, false);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(ids(tools), (std::vector<int>{2, 4, 3}));
  EXPECT_EQ(tools.position(), 1);
}

TEST(OpenTools, BackAndSwipesWalkTheListCyclicallyWithoutReordering) {
  OpenTools tools = opened({1, 2, 3});
  EXPECT_TRUE(tools.stepForward(9'000, 9));  // from the last to the first
  EXPECT_EQ(tools.currentId(), 1);
  EXPECT_EQ(tools.animation(), kSlideFromRight);
  EXPECT_TRUE(tools.stepBack(9'500, 9));  // from the first to the last
  EXPECT_EQ(tools.currentId(), 3);
  EXPECT_EQ(tools.animation(), kSlideFromLeft);
  EXPECT_EQ(ids(tools), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(tools.previousId(), 1);
}

TEST(OpenTools, BackWithASingleToolDoesNothing) {
  OpenTools tools = opened({1001});
  EXPECT_FALSE(tools.stepBack(5'000, 9));
  EXPECT_EQ(tools.currentId(), 1001);
  EXPECT_EQ(tools.position(), 0);
}

TEST(OpenTools, TheFirstToolAndTheNarrowLayoutOpenWithoutAnimation) {
  OpenTools tools;
  tools.makeCurrent(1001, "a", 1, 9, false);
  EXPECT_EQ(tools.animation(), "");
  tools.makeCurrent(1002, "b", 2, 9, true);
  EXPECT_EQ(tools.animation(), "");
  tools.makeCurrent(1003, "c", 3, 9, false);
  EXPECT_EQ(tools.animation(), kSlideFromRight);
}

}  // namespace
}  // namespace hydrova::app
