// Per-phone protections: SMS codes with their limits, and the count of
// failed sign-ins that makes the captcha compulsory.
#pragma once

#include <cstdint>
#include <string>

#include "service/store/database.h"

namespace hydrova::service {

enum class CodeCheck { accepted, wrong, missing };

class VerificationStore {
 public:
  explicit VerificationStore(Database& db) : db_(db) {}

  // Counts an SMS request against the phone; false when over its limits.
  bool takeSmsAllowance(const std::string& phone, std::int64_t now);
  void storeSmsCode(const std::string& phone, const std::string& code, std::int64_t now);
  void forgetSmsCode(const std::string& phone);
  // Uses up one attempt; an accepted code is deleted so it works once.
  CodeCheck checkSmsCode(const std::string& phone, const std::string& code, std::int64_t now);

  std::int64_t recentLoginFailures(const std::string& phone, std::int64_t now);
  void addLoginFailure(const std::string& phone, std::int64_t now);
  void clearLoginFailures(const std::string& phone);

 private:
  void ensureRow(const std::string& phone);
  Database& db_;
};

}  // namespace hydrova::service
