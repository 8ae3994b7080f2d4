#include "core/formula/formula_context.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace hydrova::formula {
namespace {

std::optional<std::int64_t> wholeNumber(const Value& value) {
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number <= static_cast<std::uint64_t>(INT64_MAX)) return static_cast<std::int64_t>(number);
    return std::nullopt;
  }
  if (value.is_number_float()) {
    const double number = value.get<double>();
    if (std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 9e18) {
      return static_cast<std::int64_t>(number);
    }
  }
  return std::nullopt;
}

// The value as it reads in the message: numbers in their shortest form,
// texts as they are.
std::string settingText(const Value& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_null()) return "null";
  if (value.is_number_float()) return Decimal(value.get<double>()).toString();
  if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
  return value.dump();
}

std::int64_t checkedSetting(const char* name, const Value& value, std::int64_t min, std::int64_t max) {
  const std::optional<std::int64_t> number = wholeNumber(value);
  if (!number || *number < min || *number > max) {
    throw DecimalError::invalidArgument(std::string(name) + ": " + settingText(value));
  }
  return *number;
}

}  // namespace

DecimalContext formulaContext(const CalcSettings& settings) {
  DecimalContext context;
  context.precision = checkedSetting("decimalPrecision", settings.decimalPrecision, 1, 1'000'000'000);
  context.rounding = static_cast<Rounding>(checkedSetting("decimalRounding", settings.decimalRounding, 0, 8));
  return context;
}

}  // namespace hydrova::formula
