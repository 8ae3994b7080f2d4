// The random() function's value.
#pragma once

#include "core/decimal/decimal.h"

#include <cstdint>

namespace hydrova::formula {

// A value r with 0 <= r < 1 drawn uniformly from the multiples of
// 10^-digits, so it carries up to `digits` significant digits: as many as
// the formula context's precision when called with it.
Decimal randomFraction(std::int64_t digits);

}  // namespace hydrova::formula
