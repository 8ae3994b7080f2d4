// Accounts, their access tokens and their settings-sync record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "service/store/database.h"

namespace hydrova::service {

struct UserRecord {
  std::int64_t id = 0;
  std::string phone;
  std::string nickName;
  std::string avatarPath;
  std::int64_t created = 0;
};

struct LoginRecord {
  std::int64_t id = 0;
  std::string passwordHash;
};

class UserStore {
 public:
  explicit UserStore(Database& db) : db_(db) {}

  // Nothing when the phone number already has an account.
  std::optional<std::int64_t> create(const std::string& phone, const std::string& passwordHash,
                                     const std::string& nickName, std::int64_t now);
  std::optional<LoginRecord> findForLogin(const std::string& phone);
  std::optional<UserRecord> byId(std::int64_t id);
  std::vector<UserRecord> all();

  // Replaces the password and revokes every token of the account, so a reset
  // also throws out whoever knew the old password. False for an unknown phone.
  bool replacePassword(const std::string& phone, const std::string& passwordHash);

  std::string issueToken(std::int64_t userId, std::int64_t now);
  std::optional<std::int64_t> userForToken(const std::string& token, std::int64_t now);
  void revokeToken(const std::string& token);

  std::optional<std::string> syncRecord(std::int64_t userId);
  void setSyncRecord(std::int64_t userId, const std::string& recordJson);

  void removeExpiredTokens(std::int64_t now);

 private:
  Database& db_;
};

}  // namespace hydrova::service
