#include "core/formula/formula_value.h"

namespace hydrova::formula {

Decimal toDecimal(const FormulaValue& value) {
  if (const auto* decimal = std::get_if<Decimal>(&value)) return *decimal;
  if (const auto* text = std::get_if<std::string>(&value)) return Decimal(*text);
  throw DecimalError::invalidArgument(toText(value));
}

std::string toText(const FormulaValue& value) {
  if (const auto* decimal = std::get_if<Decimal>(&value)) return decimal->toString();
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* boolean = std::get_if<bool>(&value)) return *boolean ? "true" : "false";
  return "null";
}

}  // namespace hydrova::formula
