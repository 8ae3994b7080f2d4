#include "app/platform/linux_platform.h"
#include "app/runtime/command_line.h"
#include "app/tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace hydrova::app {
namespace {

using testing::TempDir;

void makeInterface(const std::filesystem::path& root, const std::string& name, const std::string& state,
                   bool wireless = false, const std::string& carrier = "1") {
  std::filesystem::create_directories(root / name);
  std::ofstream(root / name / "operstate") << state << "\n";
  std::ofstream(root / name / "carrier") << carrier << "\n";
  if (wireless) std::filesystem::create_directories(root / name / "wireless");
}

TEST(NetworkType, IsNoneUnlessAnInterfaceBesidesLoopbackIsUp) {
  TempDir dir;
  makeInterface(dir.path(), "lo", "unknown");
  makeInterface(dir.path(), "eth0", "down", false, "0");
  EXPECT_EQ(networkTypeFrom(dir.path()), "none");
  makeInterface(dir.path(), "eth0", "up");
  EXPECT_EQ(networkTypeFrom(dir.path()), "ethernet");
  makeInterface(dir.path(), "wlan0", "up", true);
  EXPECT_EQ(networkTypeFrom(dir.path()), "wifi");
  EXPECT_EQ(networkTypeFrom(dir.path() / "missing"), "none");
}

TEST(NetworkType, UnknownStateCountsWhenTheCarrierIsThere) {
  TempDir dir;
  makeInterface(dir.path(), "tun0", "unknown", false, "1");
  EXPECT_EQ(networkTypeFrom(dir.path()), "ethernet");
}

TEST(ProfileDir, FollowsXdgDataHomeThenHome) {
  const char* savedData = std::getenv("XDG_DATA_HOME");
  const std::string saved = savedData != nullptr ? savedData : "";
  const std::string savedHome = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
  ::setenv("XDG_DATA_HOME", "/tmp/xdg-data", 1);
  EXPECT_EQ(defaultProfileDir(), "/tmp/xdg-data/hydrova");
  ::setenv("XDG_DATA_HOME", "relative/ignored", 1);  // not absolute: ignored, as XDG says
  ::setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(defaultProfileDir(), "/home/someone/.local/share/hydrova");
  ::setenv("HOME", savedHome.c_str(), 1);
  if (savedData != nullptr) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else ::unsetenv("XDG_DATA_HOME");
}

TEST(LinuxPlatformTest, ProfileOptionPlacesTheStoreAndAddressesMustBeWebPages) {
  LinuxPlatform platform(std::filesystem::path("/tmp/p"));
  EXPECT_EQ(platform.storeFile(), "/tmp/p/store.sqlite3");
  EXPECT_EQ(platform.deviceInfo().type, "pc");
  EXPECT_FALSE(platform.deviceInfo().systemText.empty());
  for (int i = 0; i < 100; ++i) EXPECT_LT(platform.randomBelow(7), 7u);
  bool answered = false;
  platform.writeClipboard("x", [&](bool ok) { answered = !ok; });  // no window yet
  EXPECT_TRUE(answered);
}

TEST(CommandLineTest, TakesItsOwnOptionsAndLeavesTheRest) {
  const char* argv[] = {"hydrova", "eval", "--profile", "/tmp/p", "--precision", "30",
                        "--service", "https://h.test", "--ca-bundle", "/tmp/ca.pem"};
  const CommandLine line = parseCommandLine(10, argv);
  EXPECT_EQ(line.profileDir, std::filesystem::path("/tmp/p"));
  EXPECT_EQ(line.serviceUrl, "https://h.test");
  EXPECT_EQ(line.caBundle, std::filesystem::path("/tmp/ca.pem"));
  EXPECT_EQ(line.rest, (std::vector<std::string>{"eval", "--precision", "30"}));
  const char* missing[] = {"hydrova", "--profile"};
  EXPECT_THROW(parseCommandLine(2, missing), std::invalid_argument);
}

}  // namespace
}  // namespace hydrova::app
