// A temperature in ℃, ℉ or K, converted to all three.
#pragma once

#include "core/record/record.h"

#include <string_view>

namespace hydrova {

// Unit "C", "F" or "K" in any letter case. The result has S_C, S_F and S_K
// as decimal text, the input's own unit keeping the value as given; another
// unit gives an empty record. Evaluation errors are raised to the caller.
Record convertTemperature(std::string_view unit, const Value& value);

}  // namespace hydrova
