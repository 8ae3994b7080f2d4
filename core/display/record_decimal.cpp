#include "core/display/record_decimal.h"

#include "core/display/text.h"

#include <string>

namespace hydrova {

Decimal decimalOf(const Value& value) {
  switch (value.type()) {
    case Value::value_t::number_integer:
      return Decimal(value.get<long long>());
    case Value::value_t::number_unsigned:
      return Decimal(std::to_string(value.get<unsigned long long>()));
    case Value::value_t::number_float:
      return Decimal(value.get<double>());
    case Value::value_t::string:
      return Decimal(value.get_ref<const std::string&>());
    default:
      throw DecimalError::invalidArgument(valueText(value));
  }
}

std::optional<Decimal> finiteDecimalOf(const Value& value) {
  if (value.is_number()) {
    Decimal number = decimalOf(value);
    if (number.isFinite()) return number;
    return std::nullopt;
  }
  if (!value.is_string()) return std::nullopt;
  std::string_view text = trimText(value.get_ref<const std::string&>());
  if (!Decimal::isValidText(text)) return std::nullopt;
  Decimal number(text);
  if (!number.isFinite()) return std::nullopt;
  return number;
}

}  // namespace hydrova
