// Numbers that may be written into formula text: digits with at most one
// decimal point, nothing else, so a stored setting can never change what a
// formula computes beyond its own value.
#pragma once

#include <string_view>

namespace hydrova::app {

inline constexpr std::size_t kMaxPlainDecimalLength = 64;

// "9.80665", "101", "0.5"; not "", ".5", "5.", "1e3", "-1", " 1", "0", "0.00".
bool isPlainPositiveDecimal(std::string_view text);
// As above, zero allowed.
bool isPlainNonNegativeDecimal(std::string_view text);

}  // namespace hydrova::app
