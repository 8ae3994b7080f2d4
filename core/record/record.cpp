#include "core/record/record.h"

#include <charconv>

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
    case Value::value_t::number_float: {
      char buffer[32];
      auto result = std::to_chars(buffer, buffer + sizeof buffer, value.get<double>());
      return std::string(buffer, result.ptr);
    }
    case Value::value_t::null:
    case Value::value_t::discarded:
      return "";
    default:
      return value.dump();
  }
}

}  // namespace hydrova
