#include "app/gateway/device_string.h"
#include "app/store/device_id.h"
#include "app/store/sqlite_store.h"
#include "app/store/stored_codec.h"
#include "app/tests/support/fakes.h"
#include "app/tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace hydrova::app {
namespace {

using namespace hydrova::app::testing;

TEST(DeviceId, PlatformIdIsMadeOnceFromTimeAndRandomAndKept) {
  TempDir dir;
  ScriptedTransport http;
  FakePlatform platform(dir.path() / "s.sqlite3", http);
  RecordingFeedback feedback;
  SqliteStore raw(platform.storeFile());
  Cache cache(raw, platform.clock(), feedback, platform.log());

  const std::string id = resolveDeviceId(raw, cache, platform);
  EXPECT_EQ(id, "17000000000004242");
  EXPECT_EQ(raw.get("__DC_STAT_UUID"), id);
  platform.virtualClock.advance(5000);
  EXPECT_EQ(resolveDeviceId(raw, cache, platform), id);
}

// Refuses the platform's own key only, as a platform without a device id would.
class NoPlatformIdStore final : public RawStore {
 public:
  explicit NoPlatformIdStore(RawStore& inner) : inner_(inner) {}
  std::optional<std::string> get(const std::string& key) override {
    refuse(key);
    return inner_.get(key);
  }
  void set(const std::string& key, const std::string& value) override {
    refuse(key);
    inner_.set(key, value);
  }
  void remove(const std::string& key) override { inner_.remove(key); }

 private:
  static void refuse(const std::string& key) {
    if (key == "__DC_STAT_UUID") throw std::runtime_error("no device id here");
  }
  RawStore& inner_;
};

TEST(DeviceId, WithoutPlatformIdAGeneratedOneIsCachedForeverAndReused) {
  TempDir dir;
  ScriptedTransport http;
  FakePlatform platform(dir.path() / "s.sqlite3", http);
  RecordingFeedback feedback;
  SqliteStore inner(platform.storeFile());
  NoPlatformIdStore raw(inner);
  Cache cache(raw, platform.clock(), feedback, platform.log());

  const std::string id = resolveDeviceId(raw, cache, platform);
  ASSERT_EQ(id.size(), 26u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyz"), std::string::npos);
  EXPECT_EQ(cache.get("red_fox_jump", false), Value(id));
  platform.virtualClock.advance(400LL * 24 * 3600 * 1000);  // read without the expiry check
  EXPECT_EQ(resolveDeviceId(raw, cache, platform), id);
}

struct BrandCase {
  const char* in;
  const char* out;
};

class BrandNames : public ::testing::TestWithParam<BrandCase> {};

TEST_P(BrandNames, AreRespelledAsWholeWordsOnly) {
  EXPECT_EQ(normaliseBrandNames(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrandNames,
    ::testing::Values(BrandCase{"--PHONE(390*844):IPHONE OS 17", "--Phone(390*844):iPhone OS 17"},
                      BrandCase{"xiaomi redmi note", "Xiaomi Redmi note"},
                      BrandCase{"NOTHING PHONE (2)", "Nothing Phone (2)"},
                      BrandCase{"nothing phoneX", "nothing phoneX"},
                      BrandCase{"Mini mi", "Mini Mi"},
                      BrandCase{"--PC(1920*1080):Windows 10", "--PC(1920*1080):Windows 10"},
                      BrandCase{"rog_phone lg", "rog_phone LG"}));

TEST(DeviceString, IsTheEncodedIdAndDeviceText) {
  const DeviceInfo device{"pc", 1920, 1080, "Debian GNU/Linux 12 (bookworm)"};
  EXPECT_EQ(decodeStored(deviceString("abc123", device)),
            "abc123||--PC(1920*1080):Debian GNU/Linux 12 (bookworm)");
}

}  // namespace
}  // namespace hydrova::app
