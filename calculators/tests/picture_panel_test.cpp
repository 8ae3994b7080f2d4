#include "calculators/framework/calculator.h"
#include "calculators/framework/picture_panel.h"

#include <gtest/gtest.h>

namespace hydrova::calc {
namespace {

TEST(PicturePanel, ShowsTheDrawingWithItsCloseButtonAndZoomLimits) {
  ToolDefinition tool;
  tool.id = 2003;
  const SubPanel panel = picturePanel(PicturePanel{"同日使用率b1推荐取值范围", "/apis/images/02003_build_b1.png",
                                                   "320px", "heightFix", "closePicture"});
  Calculator calc(tool, [](const std::string&) {});
  const Value page = subPanelPage(panel, calc);
  EXPECT_EQ(page["title"], "同日使用率b1推荐取值范围");
  EXPECT_EQ(page["height"], "320px");
  EXPECT_EQ(page["closeId"], "closePicture");
  ASSERT_EQ(page["buttons"].size(), 1u);
  EXPECT_EQ(page["buttons"][0]["text"], " 关 闭 ");
  EXPECT_EQ(page["buttons"][0]["id"], "closePicture");
  const Value& picture = page["children"][0];
  EXPECT_EQ(picture["kind"], "picture");
  EXPECT_EQ(picture["src"], "/apis/images/02003_build_b1.png");
  EXPECT_EQ(picture["zoom"]["min"], 0.5);
  EXPECT_EQ(picture["zoom"]["max"], 2.0);
}

}  // namespace
}  // namespace hydrova::calc
