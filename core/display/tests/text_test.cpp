#include "core/display/text.h"

#include "core/display/diagnostics.h"
#include "core/display/tests/settings_scope.h"

#include <gtest/gtest.h>

namespace hydrova {
namespace {

TEST(TrimText, RemovesAsciiAndFullWidthBlanksAtBothEnds) {
  EXPECT_EQ(trimText(" \t\u3000流量 1\u00A0\r\n"), "流量 1");
  EXPECT_EQ(trimText("\u3000\u3000"), "");
  EXPECT_EQ(trimText("中"), "中");
}

TEST(CaseFolding, FoldsLatinLettersAndLeavesChineseAlone) {
  EXPECT_EQ(asciiLower("S_管径_MM"), "s_管径_mm");
  EXPECT_TRUE(containsIgnoringCase("S_单位长度水头损失_KPAM", "单位长度水头损失_kpam"));
  EXPECT_FALSE(containsIgnoringCase("S_流速", "流量"));
  EXPECT_TRUE(equalsIgnoringCase("mH2O", "MH2O"));
}

TEST(Diagnostics, SinkIsReplaceableAndRestorable) {
  {
    testing::DiagnosticCapture log;
    logDiagnostic("一行");
    EXPECT_EQ(log.lines, std::vector<std::string>{"一行"});
  }
  std::vector<std::string> later;
  DiagnosticSink previous = setDiagnosticSink([&](std::string_view line) { later.emplace_back(line); });
  logDiagnostic("二");
  setDiagnosticSink(previous);
  EXPECT_EQ(later, std::vector<std::string>{"二"});
}

}  // namespace
}  // namespace hydrova
