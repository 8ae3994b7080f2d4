// The signed-in user, persisted under its plain key after every change. The
// gateway reads `token` from it and writes `haveGDReply` into it; the
// account pages build on the rest. The token is readable in memory only:
// the stored record keeps the vault's reference to it instead.
#pragma once

#include "app/account/token_vault.h"
#include "app/store/persisted_state.h"
#include "core/record/record.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace hydrova::app {

struct UserData {
  std::string uid;
  std::string userName;
  std::string nickName;
  std::string avatarPath;
  std::string loginType;
  std::string token;
  bool haveGDReply = false;
};

class UserStore {
 public:
  static constexpr const char* kStoreKey = "lD1sDi7nE";

  UserStore(PersistedState persisted, TokenVault& vault);

  const UserData& data() const { return data_; }

  // Copies uid, userName, nickName and avatarPath from the service's user
  // record and marks the login type; false when the record is not an object
  // of texts. Leaves the token alone.
  bool setUserData(const Value& serverUser);
  void setToken(std::string token);
  // A sign-in: the record and its token, stored together in one write.
  bool signIn(const Value& serverUser, std::string token);
  void setHaveGDReply(bool value);
  void clearUserData();
  bool isLoggedInUser() const;

  // Told after every change (the work-order shortcut shows its red dot).
  void subscribe(std::function<void(const UserData&)> listener);

 private:
  void changed();
  Value toJson() const;

  std::optional<UserData> readServerUser(const Value& serverUser) const;
  void keepToken(std::string token);

  PersistedState persisted_;
  TokenVault& vault_;
  UserData data_;
  std::string keptToken_;  // what the record holds in place of the token
  std::vector<std::function<void(const UserData&)>> listeners_;
};

}  // namespace hydrova::app
