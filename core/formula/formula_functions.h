// The functions a formula may call: ln, lg, log, sqrt, sqr, abs, the
// trigonometric ones, max, min, round, tofixed, ceil, floor, sign, exp, pow,
// random, pi and e.
#pragma once

#include "core/decimal/decimal.h"
#include "core/formula/formula_value.h"

#include <span>
#include <string_view>

namespace hydrova::formula {

// `name` is already lower-cased; the arguments are already evaluated. An
// unknown name and a wrong argument count raise FormulaError with the
// function's own message.
FormulaValue applyFunction(std::string_view name, std::span<const FormulaValue> arguments,
                           const DecimalContext& context);

}  // namespace hydrova::formula
