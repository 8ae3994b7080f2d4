#include "core/report/collapse_lines.h"

#include <gtest/gtest.h>

namespace hydrova::report {
namespace {

struct CollapseCase {
  const char* name;
  const char* text;
  const char* expected;
};

void PrintTo(const CollapseCase& c, std::ostream* os) { *os << c.name; }

class CollapseRepeatedLines : public ::testing::TestWithParam<CollapseCase> {};

TEST_P(CollapseRepeatedLines, KeepsTheFirstOfEachRun) {
  EXPECT_EQ(collapseRepeatedLines(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CollapseRepeatedLines,
    ::testing::Values(
        CollapseCase{"one line gets a line feed", "一行", "一行\n"},
        CollapseCase{"three equal lines", "a\na\na\nb", "a\nb\n"},
        CollapseCase{"two empty lines", "a\n\n\nb", "a\n\nb\n"},
        CollapseCase{"equal once trimmed, first kept unchanged", "  a\na \n\u3000a\nb", "  a\nb\n"},
        CollapseCase{"carriage returns dropped", "a\r\nb\r\nb\r\n", "a\nb\n\n"},
        CollapseCase{"equal lines apart are kept", "a\nb\na", "a\nb\na\n"},
        CollapseCase{"empty text", "", "\n"},
        CollapseCase{"leading blank lines collapse", "\n\n\na", "\na\n"}));

}  // namespace
}  // namespace hydrova::report
