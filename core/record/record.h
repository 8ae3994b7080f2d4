// The records every calculator works on: ordered maps of named values
// (text, number, boolean, list, record, null). Keys keep their insertion
// order, so a saved record and the report appendix list fields as declared.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace hydrova {

using Value = nlohmann::ordered_json;
using Record = nlohmann::ordered_json;  // always a JSON object

// A value as the text a formula or a display sees: strings as they are,
// numbers in their shortest round-trip form, booleans "true"/"false", null "".
std::string valueText(const Value& value);

}  // namespace hydrova
