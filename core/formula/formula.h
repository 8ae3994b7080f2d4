// The decimal formula engine: a calculator writes each step as formula text
// with its operands already written out as numbers, and this evaluates it.
#pragma once

#include "core/record/record.h"

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace hydrova {

// Raised for every syntax and evaluation failure; what() is the message
// shown to the user after "出错：". Decimal invalid-argument failures are
// raised as DecimalError (core/decimal), which callers catch the same way
// through std::exception.
class FormulaError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using Bindings = std::map<std::string, Value>;

// Evaluates the formula in the formula context (precision and rounding read
// from calcSettings() at every call) and returns the result's text form.
std::string evalDecimal(std::string_view formula, const Bindings* bindings = nullptr);

}  // namespace hydrova
