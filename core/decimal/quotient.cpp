#include "core/decimal/quotient.h"

#include "core/decimal/powers_of_ten.h"
#include "core/decimal/rounding.h"

namespace hydrova::decimal_detail {

Decimal roundedQuotient(bool negative, const mpz_class& a, std::int64_t aExponent, const mpz_class& b,
                        std::int64_t bExponent, const DecimalContext& context) {
  // Scale the dividend so the integer quotient has at least precision + 1
  // digits; a non-zero remainder then lies strictly below the rounding digit.
  const std::int64_t shift = std::max<std::int64_t>(0, context.precision + 1 - digitCount(a) + digitCount(b));
  mpz_class quotient = a;
  multiplyByPowerOfTen(quotient, static_cast<std::uint64_t>(shift));
  mpz_class remainder;
  mpz_tdiv_qr(quotient.get_mpz_t(), remainder.get_mpz_t(), quotient.get_mpz_t(), b.get_mpz_t());
  return roundToPrecision(negative, std::move(quotient), aExponent - bExponent - shift, remainder != 0, context);
}

}  // namespace hydrova::decimal_detail
