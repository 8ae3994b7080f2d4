// The arithmetic context of formula evaluation, taken from the settings.
#pragma once

#include "core/calc_settings.h"
#include "core/decimal/decimal.h"

namespace hydrova::formula {

// Precision must be a whole number 1 … 1e9 and rounding one 0 … 8; anything
// else (a text, a fraction, null) raises DecimalError
// "[DecimalError] Invalid argument: decimalPrecision: <value>" (or
// decimalRounding), so a bad synchronised setting fails every evaluation
// loudly instead of computing with a guess.
DecimalContext formulaContext(const CalcSettings& settings);

}  // namespace hydrova::formula
