#include "service/actions/account_fields.h"

#include <algorithm>

namespace hydrova::service {

std::optional<std::string> mobilePhone(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::nullopt;
  const auto last = text.find_last_not_of(" \t");
  std::string phone = text.substr(first, last - first + 1);
  // "1" and ten more digits; the sign-in field holds at most 12 characters.
  if (phone.size() < 11 || phone.size() > 12 || phone[0] != '1') return std::nullopt;
  if (!std::all_of(phone.begin(), phone.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return phone;
}

nlohmann::json userJson(const UserRecord& user) {
  return {{"uid", std::to_string(user.id)},
          {"userName", user.phone},
          {"nickName", user.nickName},
          {"avatarPath", user.avatarPath}};
}

}  // namespace hydrova::service
