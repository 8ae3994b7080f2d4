#include "calculators/framework/percent_decode.h"

#include <gtest/gtest.h>

namespace hydrova::calc {
namespace {

TEST(PercentDecode, DecodesUtf8EscapesAndKeepsPlainText) {
  EXPECT_EQ(percentDecode("%E6%B5%81%E9%87%8F=10%0Aq").value(), "流量=10\nq");
  EXPECT_EQ(percentDecode("a+b").value(), "a+b");  // no form decoding: "+" stays
}

TEST(PercentDecode, RefusesBrokenEscapesAndBrokenUtf8) {
  for (const char* broken : {"%", "%4", "%G1", "abc%2", "%E6%B5"}) {
    EXPECT_FALSE(percentDecode(broken).has_value()) << broken;
  }
}

}  // namespace
}  // namespace hydrova::calc
