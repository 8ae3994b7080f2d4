#pragma once
// Loading and reading the JSON tables of service/data in the data checks.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace hydrova::data_check {

// Parses service/data/<file>; fails the calling test when it cannot.
nlohmann::json loadTable(std::string_view file);

// A "|"-joined column split into its entries ("" gives no entries).
std::vector<std::string> splitBar(const std::string& joined);

// The decimal text as a number; false when it is not one in full.
bool parseNumber(const std::string& text, double& value);

}  // namespace hydrova::data_check
