// Turning record values into decimal values in the fixed context.
#pragma once

#include "core/decimal/decimal.h"
#include "core/record/record.h"

#include <optional>

namespace hydrova {

// Numbers exactly as stored (a double through its shortest round-trip
// text), text through the decimal reader. Anything else, or text that is
// not decimal text, raises the reader's invalid-argument error.
Decimal decimalOf(const Value& value);

// The decimal value of a finite number, or of text that reads as a finite
// decimal number once trimmed; nothing otherwise. Input checks use this, so
// "NaN" or "Infinity" typed by a user is not taken for a number.
std::optional<Decimal> finiteDecimalOf(const Value& value);

}  // namespace hydrova
