#include "app/browser/static_assets.h"

#include <gtest/gtest.h>

#include <fstream>

namespace hydrova::app::browser {
namespace {

namespace fs = std::filesystem;

class StaticAssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = fs::temp_directory_path() / ("hydrova-assets-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(base_);
    fs::create_directories(base_ / "dist" / "assets");
    fs::create_directories(base_ / "dist" / "static" / "images");
    write(base_ / "dist" / "index.html", "<!doctype html>");
    write(base_ / "dist" / "assets" / "index-abc.js", "export {}");
    write(base_ / "dist" / "static" / "images" / "0.png", "\x89PNG");
    write(base_ / "dist" / ".hidden", "no");
    write(base_ / "secret.txt", "outside");
    fs::create_symlink(base_ / "secret.txt", base_ / "dist" / "link.txt");
  }
  void TearDown() override { fs::remove_all(base_); }

  static void write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

  fs::path base_;
};

TEST_F(StaticAssetsTest, ServesTheShellAndFilesWithTheirTypes) {
  StaticAssets assets(base_ / "dist");
  struct Case {
    const char* path;
    const char* type;
    bool immutable;
  };
  for (const Case& c : {Case{"/", "text/html; charset=utf-8", false},
                        Case{"/index.html", "text/html; charset=utf-8", false},
                        Case{"/assets/index-abc.js", "text/javascript; charset=utf-8", true},
                        Case{"/static/images/0.png", "image/png", false}}) {
    const auto asset = assets.find(c.path);
    ASSERT_TRUE(asset) << c.path;
    EXPECT_EQ(asset->contentType, c.type) << c.path;
    EXPECT_EQ(asset->immutable, c.immutable) << c.path;
  }
  EXPECT_EQ(assets.find("/static/images/0.png")->body, "\x89PNG");
}

TEST_F(StaticAssetsTest, NothingOutsideTheFolderNorHiddenNorMissing) {
  StaticAssets assets(base_ / "dist");
  for (const char* path : {"/../secret.txt", "/assets/../../secret.txt", "//etc/passwd", "/link.txt", "/.hidden",
                           "/assets", "/assets/", "/missing.js", "", "index.html"}) {
    EXPECT_FALSE(assets.find(path)) << path;
  }
}

}  // namespace
}  // namespace hydrova::app::browser
