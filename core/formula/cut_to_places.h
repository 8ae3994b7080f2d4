// The tofixed function: cuts, without rounding, the plain decimal text of a
// value after a number of decimal places, padding with zeros as needed.
#pragma once

#include "core/formula/formula_value.h"

#include <cstdint>
#include <string>

namespace hydrova::formula {

// A result longer than this is refused: it could only come from a value such
// as 10**10**10, whose plain text alone would take gigabytes.
inline constexpr std::int64_t kMaxCutTextLength = 1'000'000;

// `value`: an empty or non-numeric text (or NaN) counts as 0; ±Infinity is
// returned as it is, having no places to cut. `places`: a whole number from
// 0 up, otherwise "[DecimalError] Invalid argument: <places>".
std::string cutToPlaces(const FormulaValue& value, const FormulaValue& places);

}  // namespace hydrova::formula
