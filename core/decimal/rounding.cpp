#include "core/decimal/rounding.h"

#include "core/decimal/powers_of_ten.h"

namespace hydrova::decimal_detail {

bool roundsAwayFromZero(Rounding mode, bool negative, Discarded discarded, bool keptIsOdd) {
  if (discarded == Discarded::Nothing) return false;
  switch (mode) {
    case Rounding::Up: return true;
    case Rounding::Down: return false;
    case Rounding::Ceil: return !negative;
    case Rounding::Floor: return negative;
    default: break;
  }
  if (discarded == Discarded::BelowHalf) return false;
  if (discarded == Discarded::AboveHalf) return true;
  switch (mode) {
    case Rounding::HalfUp: return true;
    case Rounding::HalfDown: return false;
    case Rounding::HalfEven: return keptIsOdd;
    case Rounding::HalfCeil: return !negative;
    case Rounding::HalfFloor: return negative;
    default: return false;
  }
}

Decimal roundToQuantum(bool negative, mpz_class coefficient, std::int64_t exponent, bool inexact,
                       std::int64_t quantum, Rounding mode) {
  if (quantum <= exponent) return Decimal::fromParts(negative, std::move(coefficient), exponent);
  const auto dropped = static_cast<std::uint64_t>(quantum - exponent);
  Discarded discarded;
  if (coefficient == 0 && !inexact) {
    discarded = Discarded::Nothing;
  } else if (dropped > static_cast<std::uint64_t>(digitCount(coefficient))) {
    // Everything goes, and it is below half of the unit 10^dropped: skip
    // building a power of ten that may have quadrillions of digits.
    coefficient = 0;
    discarded = Discarded::BelowHalf;
  } else {
    const mpz_class& unit = powerOfTen(dropped);
    mpz_class rest;
    mpz_tdiv_qr(coefficient.get_mpz_t(), rest.get_mpz_t(), coefficient.get_mpz_t(), unit.get_mpz_t());
    mpz_mul_2exp(rest.get_mpz_t(), rest.get_mpz_t(), 1);  // compare 2·rest with the unit
    const int side = cmp(rest, unit);
    if (inexact) {
      // rest + tail with 0 < tail < 1 can never equal half of the unit.
      discarded = side < 0 ? Discarded::BelowHalf : Discarded::AboveHalf;
    } else if (rest == 0) {
      discarded = Discarded::Nothing;
    } else {
      discarded = side < 0 ? Discarded::BelowHalf : side == 0 ? Discarded::Half : Discarded::AboveHalf;
    }
  }
  if (roundsAwayFromZero(mode, negative, discarded, mpz_odd_p(coefficient.get_mpz_t()) != 0)) ++coefficient;
  return Decimal::fromParts(negative, std::move(coefficient), quantum);
}

Decimal roundToPrecision(bool negative, mpz_class coefficient, std::int64_t exponent, bool inexact,
                         const DecimalContext& context) {
  if (coefficient == 0 && !inexact) return Decimal::fromParts(negative, std::move(coefficient), 0);
  const std::int64_t digits = digitCount(coefficient);
  if (!inexact && digits <= context.precision) return Decimal::fromParts(negative, std::move(coefficient), exponent);
  return roundToQuantum(negative, std::move(coefficient), exponent, inexact, exponent + digits - context.precision,
                        context.rounding);
}

}  // namespace hydrova::decimal_detail
