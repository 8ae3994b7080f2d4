#include "app/store/cache.h"
#include "app/store/sqlite_store.h"
#include "app/store/stored_codec.h"
#include "app/tests/support/fakes.h"
#include "app/tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace hydrova::app {
namespace {

using testing::RecordingFeedback;
using testing::RecordingLog;
using testing::TempDir;

class CacheTest : public ::testing::Test {
 protected:
  std::unique_ptr<Cache> openCache() {
    store_ = std::make_unique<SqliteStore>(dir_.path() / "store.sqlite3");
    return std::make_unique<Cache>(*store_, clock_, feedback_, log_);
  }
  void writeRecord(const std::string& key, const Value& record) {
    store_->set(encodeStored(key), encodeStored(record.dump()));
  }

  TempDir dir_;
  VirtualClock clock_{1'700'000'000'500};  // half a second into a second
  RecordingFeedback feedback_;
  RecordingLog log_;
  std::unique_ptr<SqliteStore> store_;
};

TEST_F(CacheTest, RecordIsStoredEncodedWithVersionAndExpiryInWholeSeconds) {
  auto cache = openCache();
  cache->set("datebase_pipe", Value::parse(R"({"a":[1,2]})"));
  const auto raw = store_->get(encodeStored("datebase_pipe"));
  ASSERT_TRUE(raw);
  EXPECT_EQ(decodeStored(*raw), R"({"data":{"a":[1,2]},"ver":22,"exp":1702592000})");
}

TEST_F(CacheTest, OneSecondEntryLivesThroughItsSecondAndIsGoneTwoSecondsLater) {
  auto cache = openCache();
  cache->set("k", "v", Expiry::seconds(1));
  clock_.advance(400);
  EXPECT_EQ(cache->get("k"), Value("v"));
  clock_.advance(1000);  // exp is now, not yet later
  EXPECT_EQ(cache->get("k"), Value("v"));
  clock_.advance(1000);
  EXPECT_EQ(cache->get("k", false), Value("v"));  // unchecked reads ignore age
  EXPECT_FALSE(cache->get("k"));
  EXPECT_FALSE(cache->get("k", false));  // the checked read removed it
}

TEST_F(CacheTest, ForeverInAnyCaseMeansTenYears) {
  auto cache = openCache();
  const auto forever = Expiry::fromText("FOREVER");
  ASSERT_TRUE(forever);
  EXPECT_TRUE(Expiry::fromText("Forever"));
  EXPECT_FALSE(Expiry::fromText("never"));
  cache->set("k", true, *forever);
  clock_.advance(315'360'000LL * 1000 - 1000);
  EXPECT_EQ(cache->get("k"), Value(true));
  clock_.advance(2000);
  EXPECT_FALSE(cache->get("k"));
}

TEST_F(CacheTest, EntriesOfAnotherFormatVersionAreRemovedOnFirstRead) {
  auto cache = openCache();
  writeRecord("old", Value::parse(R"({"data":"x","ver":21,"exp":9999999999})"));
  EXPECT_FALSE(cache->get("old", false));
  EXPECT_FALSE(store_->get(encodeStored("old")));
}

TEST_F(CacheTest, DamagedEntriesAreRemovedAndGiveNothing) {
  auto cache = openCache();
  const std::vector<std::string> damaged = {encodeStored("not json"), encodeStored("[1,2]"), "!!!"};
  for (const std::string& raw : damaged) {
    store_->set(encodeStored("bad"), raw);
    EXPECT_FALSE(cache->get("bad")) << raw;
    EXPECT_FALSE(store_->get(encodeStored("bad"))) << raw;
  }
  writeRecord("noexp", Value::parse(R"({"data":"x","ver":22})"));
  EXPECT_EQ(cache->get("noexp", false), Value("x"));
  EXPECT_FALSE(cache->get("noexp"));
}

TEST_F(CacheTest, NumberAndTextKeysAddressOneEntry) {
  auto cache = openCache();
  cache->set(1001, "number");
  EXPECT_EQ(cache->get("1001"), Value("number"));
  cache->set("1001", "text");
  EXPECT_EQ(cache->get(1001), Value("text"));
  cache->remove(1001);
  EXPECT_FALSE(cache->get("1001"));
}

TEST_F(CacheTest, EntriesSurviveReopeningTheFile) {
  {
    auto cache = openCache();
    cache->set("save_1001", Value::parse(R"({"S_流量":"12.5"})"));
  }
  store_.reset();
  auto cache = openCache();
  EXPECT_EQ(cache->get("save_1001"), Value::parse(R"({"S_流量":"12.5"})"));
}

class BrokenStore final : public RawStore {
 public:
  std::optional<std::string> get(const std::string&) override { throw std::runtime_error("disk gone"); }
  void set(const std::string&, const std::string&) override { throw std::runtime_error("disk gone"); }
  void remove(const std::string&) override { throw std::runtime_error("disk gone"); }
};

TEST(CacheFailures, AreShownAsToastsAndNeverReachTheCaller) {
  BrokenStore store;
  VirtualClock clock;
  RecordingFeedback feedback;
  RecordingLog log;
  Cache cache(store, clock, feedback, log);
  EXPECT_NO_THROW(cache.set("k", 1));
  EXPECT_NO_THROW(EXPECT_FALSE(cache.get("k")));
  EXPECT_NO_THROW(cache.remove("k"));
  ASSERT_EQ(feedback.toasts.size(), 3u);
  EXPECT_EQ(feedback.toasts[0].title, "保存缓存失败：disk gone");
  EXPECT_EQ(feedback.toasts[1].title, "读取缓存失败：disk gone");
  EXPECT_EQ(feedback.toasts[2].title, "移除缓存失败：disk gone");
  EXPECT_EQ(feedback.toasts[0].icon, "none");
}

}  // namespace
}  // namespace hydrova::app
