#include "core/record/record.h"

#include "core/decimal/decimal.h"

namespace hydrova {

std::string valueText(const Value& value) {
  switch (value.type()) {
    case Value::value_t::string:
      return value.get<std::string>();
    case Value::value_t::boolean:
      return value.get<bool>() ? "true" : "false";
    case Value::value_t::number_integer:
      return std::to_string(value.get<long long>());
    case Value::value_t::number_unsigned:
      return std::to_string(value.get<unsigned long long>());
    case Value::value_t::number_float:
      // Shortest round-trip digits in the notation formulas and displays
      // expect: plain from 1e-7 up to 1e21, "1e+21" / "1.2e-7" beyond.
      return Decimal(value.get<double>()).toString();
    case Value::value_t::null:
    case Value::value_t::discarded:
      return "";
    default:
      return value.dump();
  }
}

}  // namespace hydrova
