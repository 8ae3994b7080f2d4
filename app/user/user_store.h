// The signed-in user, persisted under its plain key after every change. The
// gateway reads `token` from it and writes `haveGDReply` into it; the
// account pages build on the rest.
#pragma once

#include "app/store/persisted_state.h"
#include "core/record/record.h"

#include <functional>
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

  explicit UserStore(PersistedState persisted);

  const UserData& data() const { return data_; }

  // Copies uid, userName, nickName and avatarPath from the service's user
  // record and marks the login type; false when the record is not an object
  // of texts. Leaves the token alone.
  bool setUserData(const Value& serverUser);
  void setToken(std::string token);
  void setHaveGDReply(bool value);
  void clearUserData();
  bool isLoggedInUser() const;

  // Told after every change (the work-order shortcut shows its red dot).
  void subscribe(std::function<void(const UserData&)> listener);

 private:
  void changed();
  Value toJson() const;

  PersistedState persisted_;
  UserData data_;
  std::vector<std::function<void(const UserData&)>> listeners_;
};

}  // namespace hydrova::app
