#include "core/formula/cut_to_places.h"

#include "core/formula/formula.h"

#include <algorithm>

namespace hydrova::formula {
namespace {

Decimal numericOrZero(const FormulaValue& value) {
  if (const auto* decimal = std::get_if<Decimal>(&value)) return decimal->isNaN() ? Decimal() : *decimal;
  const auto* text = std::get_if<std::string>(&value);
  if (text == nullptr || !Decimal::isValidText(*text)) return Decimal();
  Decimal decimal(*text);
  return decimal.isNaN() ? Decimal() : decimal;
}

std::int64_t placesCount(const FormulaValue& places) {
  const Decimal count = toDecimal(places);
  const bool negative = count.isNegative() && !count.isZero();
  if (!count.isInteger() || negative || count.gt(Decimal(static_cast<long long>(kMaxCutTextLength)))) {
    throw DecimalError::invalidArgument(count.toString());
  }
  return static_cast<std::int64_t>(count.toNumber());
}

[[noreturn]] void refuseTooLong() { throw FormulaError("tofixed函数的结果过长"); }

}  // namespace

std::string cutToPlaces(const FormulaValue& value, const FormulaValue& places) {
  const Decimal number = numericOrZero(value);
  const std::int64_t count = placesCount(places);
  if (number.isInfinite()) return number.toString();

  // value = digits · 10^exponent, digits without trailing zeros.
  const std::string digits = number.isZero() ? "0" : number.coefficient().get_str();
  const std::int64_t exponent = number.isZero() ? 0 : number.exponent();
  const auto digitCount = static_cast<std::int64_t>(digits.size());

  std::string text = number.isNegative() && !number.isZero() ? "-" : "";
  std::string_view fractionDigits;
  std::int64_t leadingFractionZeros = 0;
  if (exponent >= 0) {
    if (digitCount + exponent + count + 2 > kMaxCutTextLength) refuseTooLong();
    text += digits;
    text.append(static_cast<std::size_t>(exponent), '0');
  } else if (digitCount > -exponent) {
    const auto integerDigits = static_cast<std::size_t>(digitCount + exponent);
    text.append(digits, 0, integerDigits);
    fractionDigits = std::string_view(digits).substr(integerDigits);
  } else {
    text += '0';
    leadingFractionZeros = -exponent - digitCount;
    fractionDigits = digits;
  }
  if (static_cast<std::int64_t>(text.size()) + count + 1 > kMaxCutTextLength) refuseTooLong();
  if (count == 0) return text;

  text += '.';
  const std::int64_t zeros = std::min(count, leadingFractionZeros);
  text.append(static_cast<std::size_t>(zeros), '0');
  const auto taken = std::min<std::int64_t>(count - zeros, static_cast<std::int64_t>(fractionDigits.size()));
  text.append(fractionDigits.substr(0, static_cast<std::size_t>(taken)));
  text.append(static_cast<std::size_t>(count - zeros - taken), '0');
  return text;
}

}  // namespace hydrova::formula
