#include "app/store/sqlite_store.h"
#include "app/tests/support/fakes.h"
#include "app/tests/support/temp_dir.h"
#include "app/user/user_store.h"

#include <gtest/gtest.h>

namespace hydrova::app {
namespace {

using namespace hydrova::app::testing;

class UserStoreTest : public ::testing::Test {
 protected:
  UserStore open() { return UserStore(PersistedState(raw_, UserStore::kStoreKey, feedback_, log_), vault_); }
  TempDir dir_;
  RecordingLog vaultLog_;
  TokenVault vault_{dir_.path() / "token.key", nullptr, vaultLog_};
  SqliteStore raw_{dir_.path() / "s.sqlite3"};
  RecordingFeedback feedback_;
  RecordingLog log_;
};

TEST_F(UserStoreTest, SignedInNeedsBothUidAndTokenAndSurvivesRestart) {
  {
    UserStore user = open();
    EXPECT_FALSE(user.isLoggedInUser());
    ASSERT_TRUE(user.setUserData(Value::parse(R"({"uid":17,"userName":"13800000000","nickName":"工","avatarPath":null})")));
    EXPECT_FALSE(user.isLoggedInUser());  // a uid with no token is signed out
    user.setToken("  ");
    EXPECT_FALSE(user.isLoggedInUser());
    user.setToken("tok");
    EXPECT_TRUE(user.isLoggedInUser());
  }
  UserStore user = open();
  EXPECT_TRUE(user.isLoggedInUser());
  EXPECT_EQ(user.data().uid, "17");
  EXPECT_EQ(user.data().loginType, "TEL");
  EXPECT_EQ(user.data().nickName, "工");
}

TEST_F(UserStoreTest, UnreadableServerRecordChangesNothing) {
  UserStore user = open();
  EXPECT_FALSE(user.setUserData(Value("uid")));
  EXPECT_FALSE(user.setUserData(Value::parse(R"({"uid":{"x":1}})")));
  EXPECT_EQ(user.data().uid, "");
  EXPECT_EQ(user.data().loginType, "");
}

TEST_F(UserStoreTest, ClearingEmptiesEverythingAndIsStored) {
  {
    UserStore user = open();
    user.setUserData(Value::parse(R"({"uid":"u1","userName":"n"})"));
    user.setToken("tok");
    user.setHaveGDReply(true);
    user.clearUserData();
  }
  UserStore user = open();
  EXPECT_EQ(user.data().uid, "");
  EXPECT_EQ(user.data().token, "");
  EXPECT_FALSE(user.data().haveGDReply);
}

}  // namespace
}  // namespace hydrova::app
