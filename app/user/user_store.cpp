#include "app/user/user_store.h"

#include <algorithm>
#include <cctype>

namespace hydrova::app {
namespace {

void readText(const Value& state, const char* name, std::string& field) {
  if (const auto found = state.find(name); found != state.end() && found->is_string()) {
    field = found->get<std::string>();
  }
}

bool blank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

}  // namespace

UserStore::UserStore(PersistedState persisted, TokenVault& vault) : persisted_(std::move(persisted)), vault_(vault) {
  bool rewrite = false;
  if (const auto state = persisted_.load()) {
    readText(*state, "uid", data_.uid);
    readText(*state, "userName", data_.userName);
    readText(*state, "nickName", data_.nickName);
    readText(*state, "avatarPath", data_.avatarPath);
    readText(*state, "loginType", data_.loginType);
    readText(*state, "token", keptToken_);
    if (!TokenVault::isVaultForm(keptToken_)) {
      // A record from before the vault: take the token, and at once put the
      // vault's reference in its place on disk.
      data_.token = keptToken_;
      keptToken_ = vault_.seal(data_.token);
      rewrite = true;
    } else if (const auto token = vault_.open(keptToken_)) {
      data_.token = *token;
    } else {
      // Key lost or record altered: nobody is signed in, and the start
      // check clears the rest.
      keptToken_.clear();
    }
    if (const auto found = state->find("haveGDReply"); found != state->end() && found->is_boolean()) {
      data_.haveGDReply = found->get<bool>();
    }
  }
  if (rewrite) persisted_.save(toJson());
}

Value UserStore::toJson() const {
  Value state = Value::object();
  state["uid"] = data_.uid;
  state["userName"] = data_.userName;
  state["nickName"] = data_.nickName;
  state["avatarPath"] = data_.avatarPath;
  state["loginType"] = data_.loginType;
  state["token"] = keptToken_;
  state["haveGDReply"] = data_.haveGDReply;
  return state;
}

void UserStore::changed() {
  persisted_.save(toJson());
  for (const auto& listener : listeners_) listener(data_);
}

std::optional<UserData> UserStore::readServerUser(const Value& serverUser) const {
  if (!serverUser.is_object()) return std::nullopt;
  UserData next = data_;
  // Account ids may come as numbers; their text form is what the pages show.
  const auto text = [&](const char* name, std::string& field) {
    const auto found = serverUser.find(name);
    if (found == serverUser.end() || found->is_null()) {
      field.clear();
      return true;
    }
    if (found->is_string()) field = found->get<std::string>();
    else if (found->is_number()) field = valueText(*found);
    else return false;
    return true;
  };
  if (!text("uid", next.uid) || !text("userName", next.userName) || !text("nickName", next.nickName) ||
      !text("avatarPath", next.avatarPath)) {
    return std::nullopt;
  }
  next.loginType = "TEL";
  return next;
}

bool UserStore::setUserData(const Value& serverUser) {
  auto next = readServerUser(serverUser);
  if (!next) return false;
  data_ = std::move(*next);
  changed();
  return true;
}

bool UserStore::signIn(const Value& serverUser, std::string token) {
  auto next = readServerUser(serverUser);
  if (!next) return false;
  data_ = std::move(*next);
  keepToken(std::move(token));
  changed();
  return true;
}

void UserStore::keepToken(std::string token) {
  if (token == data_.token && keptToken_.empty() == token.empty()) return;
  data_.token = std::move(token);
  keptToken_ = vault_.seal(data_.token);
}

void UserStore::setToken(std::string token) {
  keepToken(std::move(token));
  changed();
}

void UserStore::setHaveGDReply(bool value) {
  if (data_.haveGDReply == value) return;
  data_.haveGDReply = value;
  changed();
}

void UserStore::clearUserData() {
  keepToken({});
  data_ = UserData{};
  changed();
}

bool UserStore::isLoggedInUser() const { return !blank(data_.uid) && !blank(data_.token); }

void UserStore::subscribe(std::function<void(const UserData&)> listener) {
  listeners_.push_back(std::move(listener));
}

}  // namespace hydrova::app
