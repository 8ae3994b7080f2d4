// A flow in one unit, converted to all four flow units.
#pragma once

#include "core/record/record.h"

#include <optional>
#include <string_view>

namespace hydrova {

// Unit "L/s", "m3/h", "m3/s" or "L/min" in any letter case. The result has
// S_ls, S_lm, S_m3h and S_m3s as decimal text; the field of the input's own
// unit keeps the value as given for L/s and L/min. An unknown unit or a
// value that does not evaluate gives nothing, with a diagnostic line.
std::optional<Record> convertFlow(std::string_view unit, const Value& value);

}  // namespace hydrova
