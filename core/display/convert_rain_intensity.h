// A storm intensity in L/(s·ha), mm/min or mm/h, converted to all three.
#pragma once

#include "core/record/record.h"

#include <string_view>

namespace hydrova {

// Unit "L/S.ha", "mm/min" or "mm/h" in any letter case. The result has
// S_lsha, S_mmmin and S_mmh as decimal text, the input's own unit keeping
// the value as given; another unit gives an empty record. Evaluation errors
// are raised to the caller.
Record convertRainIntensity(std::string_view unit, const Value& value);

}  // namespace hydrova
