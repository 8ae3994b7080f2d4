#include "app/settings/option_sync.h"
#include "app/store/sqlite_store.h"
#include "app/tests/support/fakes.h"
#include "app/tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <map>

namespace hydrova::app {
namespace {

using namespace hydrova::app::testing;

// The service's side of synchronisation, answering from a scripted copy.
class OptionSyncTest : public ::testing::Test {
 protected:
  OptionSyncTest()
      : platform_(dir_.path() / "store.sqlite3", transport_),
        raw_(platform_.storeFile()),
        cache_(raw_, platform_.clock(), feedback_, platform_.log()),
        user_(PersistedState(raw_, UserStore::kStoreKey, feedback_, platform_.log()), vault_),
        options_(PersistedState(raw_, OptionStore::kStoreKey, feedback_, platform_.log()), cache_,
                 platform_.log()),
        gateway_(loop_, platform_, cache_, user_, feedback_, GatewayConfig{"https://service.test", {}}, "DEV"),
        sync_(options_, gateway_, cache_, feedback_, platform_.clock(), platform_.log()) {
    transport_.respond = [this](const HttpRequest& request) {
      const auto act = field(request, "act");
      if (act == "getSessionID") return HttpResponse{200, R"({"code":0,"data":{"session_id":"s"}})", {}};
      actions_.push_back(act);
      if (act == "getSyncData") {
        Value answer = {{"code", 0}, {"msg", "ok"}, {"data", remote_}};
        return HttpResponse{200, answer.dump(), {}};
      }
      if (act == "setSyncData") {
        uploaded_ = Value::parse(field(request, "syncData"));
        return HttpResponse{200, R"({"code":0,"msg":"同步成功"})", {}};
      }
      return HttpResponse{404, {}, {}};
    };
  }

  static std::string field(const HttpRequest& request, const std::string& name) {
    // Bodies are form-encoded; the names and values these tests look at need
    // only "+" and %XX undone.
    const std::string& body = request.body;
    const std::string prefix = name + "=";
    std::size_t start = 0;
    while (start < body.size()) {
      std::size_t end = body.find('&', start);
      if (end == std::string::npos) end = body.size();
      if (body.compare(start, prefix.size(), prefix) == 0) {
        std::string out;
        for (std::size_t i = start + prefix.size(); i < end; ++i) {
          if (body[i] == '+') out += ' ';
          else if (body[i] == '%') {
            out += static_cast<char>(std::stoi(body.substr(i + 1, 2), nullptr, 16));
            i += 2;
          } else out += body[i];
        }
        return out;
      }
      start = end + 1;
    }
    return {};
  }

  Value remoteRecord(std::int64_t modifyTime, int decimalPlaces) {
    Value profile = {{"decimalPlaces", decimalPlaces}};
    return Value{{"userProfile", profile.dump()}, {"modifyTime", modifyTime}, {"enableSync", true}};
  }

  TempDir dir_;
  ScriptedTransport transport_;
  FakePlatform platform_;
  EventLoop loop_{platform_.clock()};
  RecordingFeedback feedback_;
  SqliteStore raw_;
  Cache cache_;
  TokenVault vault_{dir_.path() / "token.key", nullptr, platform_.log()};
  UserStore user_;
  OptionStore options_;
  GatewayClient gateway_;
  OptionSync sync_;
  Value remote_;  // null: the service holds nothing
  Value uploaded_;
  std::vector<std::string> actions_;
};

TEST_F(OptionSyncTest, AtStartNothingHappensWhileSyncIsOff) {
  sync_.syncAtStart();
  loop_.run();
  EXPECT_TRUE(actions_.empty());
}

struct StartCase {
  const char* name;
  bool remoteHolds;
  std::int64_t remoteTime;
  std::optional<std::int64_t> localTime;
  std::vector<std::string> actions;
  int decimalPlacesAfter;
};

class SyncAtStart : public OptionSyncTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(SyncAtStart, NewerCopyWins) {
  const StartCase& c = GetParam();
  options_.setField("enableSync", true);
  if (c.remoteHolds) remote_ = remoteRecord(c.remoteTime, 7);
  if (c.localTime) cache_.set(kModifyTimeKey, *c.localTime);
  sync_.syncAtStart();
  loop_.run();
  EXPECT_EQ(actions_, c.actions);
  EXPECT_EQ(options_.options().decimalPlaces, c.decimalPlacesAfter);
  EXPECT_TRUE(feedback_.toasts.empty());  // start-up sync is silent
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SyncAtStart,
    ::testing::Values(StartCase{"ServiceEmpty", false, 0, 100, {"getSyncData", "setSyncData"}, 2},
                      StartCase{"ServiceNewer", true, 200, 100, {"getSyncData"}, 7},
                      StartCase{"LocalNewer", true, 50, 100, {"getSyncData", "setSyncData"}, 2},
                      StartCase{"Equal", true, 100, 100, {"getSyncData"}, 2},
                      StartCase{"NoLocalTime", true, 1, std::nullopt, {"getSyncData"}, 7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OptionSyncTest, LeavingThePageUnchangedSendsNothingAndKeepsModifyTime) {
  cache_.set(kModifyTimeKey, 77);
  sync_.enterSettingsPage();
  sync_.leaveSettingsPage();
  loop_.run();
  EXPECT_TRUE(actions_.empty());
  EXPECT_EQ(cache_.get(kModifyTimeKey), Value(77));
}

TEST_F(OptionSyncTest, LocalChangeStampsModifyTimeAndUploadsWhenSyncStaysOn) {
  options_.setField("enableSync", true);
  sync_.enterSettingsPage();
  options_.setField("decimalPlaces", 3);
  platform_.virtualClock.advance(5000);
  sync_.leaveSettingsPage();
  loop_.run();
  const std::int64_t now = platform_.virtualClock.wallMs() / 1000;
  EXPECT_EQ(cache_.get(kModifyTimeKey), Value(now));
  EXPECT_EQ(actions_, (std::vector<std::string>{"setSyncData"}));
  EXPECT_EQ(uploaded_["modifyTime"], now);
  EXPECT_EQ(Value::parse(uploaded_["userProfile"].get<std::string>())["decimalPlaces"], 3);
  EXPECT_TRUE(feedback_.toasted("同步中..."));
  EXPECT_TRUE(feedback_.toasted("同步成功"));
}

TEST_F(OptionSyncTest, TurningSyncOnWithACopyOnTheServiceAsksAndKeepingLocalUploads) {
  remote_ = remoteRecord(999, 6);
  sync_.enterSettingsPage();
  options_.setField("enableSync", true);
  feedback_.answer = RecordingFeedback::Answer::Close;
  sync_.leaveSettingsPage();
  loop_.run();
  EXPECT_EQ(feedback_.dialogs, (std::vector<std::string>{"云端已有同步数据，您想保留哪一份？"}));
  EXPECT_EQ(actions_, (std::vector<std::string>{"getSyncData", "setSyncData"}));
  EXPECT_EQ(options_.options().decimalPlaces, 2);
}

TEST_F(OptionSyncTest, TurningSyncOnAndChoosingTheServiceCopyAppliesIt) {
  remote_ = remoteRecord(999, 6);
  sync_.enterSettingsPage();
  options_.setField("enableSync", true);
  feedback_.answer = RecordingFeedback::Answer::Confirm;
  sync_.leaveSettingsPage();
  loop_.run();
  EXPECT_EQ(actions_, (std::vector<std::string>{"getSyncData"}));
  EXPECT_EQ(options_.options().decimalPlaces, 6);
  EXPECT_TRUE(feedback_.toasted("已使用云端数据"));
}

TEST_F(OptionSyncTest, ChoosingABrokenServiceCopyKeepsLocalSettingsAndSaysSo) {
  remote_ = Value{{"userProfile", R"({"decimalPlaces":"lots"})"}, {"modifyTime", 999}};
  sync_.enterSettingsPage();
  options_.setField("enableSync", true);
  feedback_.answer = RecordingFeedback::Answer::Confirm;
  sync_.leaveSettingsPage();
  loop_.run();
  EXPECT_EQ(options_.options().decimalPlaces, 2);
  EXPECT_TRUE(feedback_.toasted("数据异常，无法使用云端数据"));
}

TEST_F(OptionSyncTest, TurningSyncOffOnlySaysSo) {
  options_.setField("enableSync", true);
  sync_.enterSettingsPage();
  options_.setField("enableSync", false);
  sync_.leaveSettingsPage();
  loop_.run();
  EXPECT_TRUE(actions_.empty());
  EXPECT_TRUE(feedback_.toasted("同步配置已关闭"));
}

}  // namespace
}  // namespace hydrova::app
