// What evaluating a node gives: a decimal value, a text (string literals and
// bound names), a boolean or null. Arithmetic turns each into a decimal.
#pragma once

#include "core/decimal/decimal.h"

#include <cstddef>
#include <string>
#include <variant>

namespace hydrova::formula {

using FormulaValue = std::variant<Decimal, std::string, bool, std::nullptr_t>;

// Raises DecimalError "[DecimalError] Invalid argument: <text>" for anything
// that is not decimal number text.
Decimal toDecimal(const FormulaValue& value);

// The value as evalDecimal returns it.
std::string toText(const FormulaValue& value);

}  // namespace hydrova::formula
