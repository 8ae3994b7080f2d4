// application/x-www-form-urlencoded bodies, UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hydrova::app {

using FormFields = std::vector<std::pair<std::string, std::string>>;

std::string formEncode(const FormFields& fields);
std::string formEscape(std::string_view text);

}  // namespace hydrova::app
