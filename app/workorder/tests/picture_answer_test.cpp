#include "app/workorder/attachment.h"
#include "app/workorder/picture_answer.h"
#include "app/tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace hydrova::app::workorder {
namespace {

TEST(PictureAnswerTest, RendererAnswersBecomeOutcomes) {
  const PickOutcome picked = pickOutcome(Value{{"type", "picture"}, {"request", 1}, {"name", "a.png"}, {"base64", "iVBORw0KGgo="}});
  EXPECT_EQ(picked.kind, PickOutcome::Kind::picked);
  EXPECT_EQ(picked.picture.name, "a.png");
  EXPECT_EQ(picked.picture.bytes, std::string("\x89PNG\r\n\x1a\n"));

  EXPECT_EQ(pickOutcome(Value{{"request", 1}, {"cancelled", true}}).kind, PickOutcome::Kind::cancelled);
  EXPECT_EQ(pickOutcome(Value{{"request", 1}, {"base64", "not base64!"}}).kind, PickOutcome::Kind::failed);
  EXPECT_EQ(pickOutcome(Value{{"request", 1}, {"base64", 5}}).kind, PickOutcome::Kind::failed);
  EXPECT_EQ(pickOutcome(Value{{"request", 1}}).kind, PickOutcome::Kind::failed);
}

TEST(PictureAnswerTest, OnlyPngAndJpegAreKeptInAnOwnerOnlyFile) {
  testing::TempDir dir;
  const auto file = dir.path() / "pictures" / "new-order";
  const auto png = keepPicture(PickedPicture{"/home/u/图/管道.png", std::string("\x89PNG\r\n\x1a\nrest")}, file);
  ASSERT_TRUE(png);
  EXPECT_EQ(png->name, "管道.png");
  EXPECT_EQ(png->contentType, "image/png");
  const auto perms = std::filesystem::status(file).permissions();
  EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all), std::filesystem::perms::none);
  std::ifstream in(file, std::ios::binary);
  std::stringstream kept;
  kept << in.rdbuf();
  EXPECT_EQ(kept.str(), std::string("\x89PNG\r\n\x1a\nrest"));

  const auto jpeg = keepPicture(PickedPicture{"", std::string("\xFF\xD8\xFF\xE0")}, file);
  ASSERT_TRUE(jpeg);
  EXPECT_EQ(jpeg->name, "图片文件");
  EXPECT_EQ(jpeg->contentType, "image/jpeg");

  EXPECT_FALSE(keepPicture(PickedPicture{"a.gif", "GIF89a"}, file));
  auto attached = jpeg;
  discard(attached);
  EXPECT_FALSE(attached);
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace hydrova::app::workorder
