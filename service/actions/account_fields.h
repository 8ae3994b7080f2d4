// Checks shared by the account actions.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "service/store/user_store.h"

namespace hydrova::service {

// The phone number, trimmed, when it is a mainland mobile number.
std::optional<std::string> mobilePhone(const std::string& text);

// The user record of the wire contract.
nlohmann::json userJson(const UserRecord& user);

}  // namespace hydrova::service
