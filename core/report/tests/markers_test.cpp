#include "core/report/blocks.h"
#include "core/report/markers.h"

#include <gtest/gtest.h>

namespace hydrova::report {
namespace {

TEST(Markers, ReplaceAllMatchesLatinLettersInAnyCase) {
  EXPECT_EQ(replaceAllIgnoringCase("a<--流量_LS-->b<--流量_ls-->", marker("流量_ls"), "5"), "a5b5");
  EXPECT_EQ(replaceAllIgnoringCase("无标记", marker("x"), "5"), "无标记");
}

TEST(Markers, TypePrefixIsTwoCharactersNotTwoBytes) {
  EXPECT_EQ(withoutTypePrefix("S_流量_ls"), "流量_ls");
  EXPECT_EQ(withoutTypePrefix("I_管材id"), "管材id");
  EXPECT_EQ(withoutTypePrefix("流量_ls"), "_ls");
  EXPECT_EQ(withoutTypePrefix("S"), "");
}

TEST(Blocks, EachOpeningMarkerEndsAtTheNearestClosingOne) {
  const std::string text = "a<--X开始-->1<--X结束-->b<--x开始-->2<--X结束-->c<--X结束-->d<--X开始-->3";
  std::string result = replaceBlocks(text, "X", [](std::string_view body) {
    return "[" + std::string(body) + "]";
  });
  // The stray closing marker and the unclosed opening one stay as they are.
  EXPECT_EQ(result, "a[1]b[2]c<--X结束-->d<--X开始-->3");
}

}  // namespace
}  // namespace hydrova::report
