#include "core/report/delete_blocks.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace hydrova::report {
namespace {

const char* const kTemplate = "甲\n<--有阀开始-->有阀内容\n<--有阀结束-->乙\n<--有阀开始-->再次<--有阀结束-->丙";

struct DeleteCase {
  const char* name;
  Record deletions;
  const char* expected;
};

void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.name; }

class DeleteBlocks : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(DeleteBlocks, KeepsOrDropsTheBlocks) {
  EXPECT_EQ(deleteBlocks(kTemplate, GetParam().deletions), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, DeleteBlocks,
    ::testing::Values(
        DeleteCase{"delete all removes contents", {{"有阀", "DeleteAll"}}, "甲\n乙\n丙"},
        DeleteCase{"sign only keeps contents", {{"有阀", "DeleteSignOnly"}}, "甲\n有阀内容\n乙\n再次丙"},
        DeleteCase{"action in any case", {{"有阀", "deleteall"}}, "甲\n乙\n丙"},
        DeleteCase{"other action leaves the block", {{"有阀", "Keep"}}, kTemplate},
        DeleteCase{"unknown block changes nothing", {{"无阀", "DeleteAll"}}, kTemplate}));

TEST(DeleteBlocks, RefusesAnActionThatIsNotText) {
  EXPECT_THROW(deleteBlocks(kTemplate, {{"有阀", 1}}), std::invalid_argument);
  EXPECT_THROW(deleteBlocks(kTemplate, {{"有阀", true}}), std::invalid_argument);
}

}  // namespace
}  // namespace hydrova::report
