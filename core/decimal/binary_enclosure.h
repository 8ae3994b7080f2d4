// Correct decimal rounding of functions evaluated in binary (MPFR): the
// caller encloses the exact result between two binary bounds, and the bounds
// are tightened with growing precision until both round to the same decimal
// (Ziv's strategy).
#pragma once

#include "core/decimal/decimal.h"

#include <mpfr.h>
#include <optional>

namespace hydrova::decimal_detail {

// An MPFR number that frees itself.
class BigFloat {
 public:
  explicit BigFloat(mpfr_prec_t precision) { mpfr_init2(value_, precision); }
  ~BigFloat() { mpfr_clear(value_); }
  BigFloat(const BigFloat&) = delete;
  BigFloat& operator=(const BigFloat&) = delete;
  mpfr_ptr get() { return value_; }  // for MPFR's macros, which want a pointer
  operator mpfr_ptr() { return value_; }
  operator mpfr_srcptr() const { return value_; }

 private:
  mpfr_t value_;
};

// Binary precision that usually settles a result of the given decimal
// precision at the first attempt.
mpfr_prec_t startingPrecision(std::int64_t decimalPrecision);

// Lower and upper binary bounds of a finite decimal, at their own precision.
void encloseDecimal(const Decimal& value, mpfr_ptr lower, mpfr_ptr upper);

// The decimal's magnitude to within a relative error of 2^(2 - precision)
// (two roundings to nearest); answers whether it is exact.
bool approximateMagnitude(const Decimal& value, mpfr_ptr out);

// [value - 2^bound, value + 2^bound], and [value - w, value + w] with
// w = |value|·2^bound, rounded outwards into lower and upper.
void widenAbsolute(mpfr_ptr lower, mpfr_ptr upper, mpfr_srcptr value, long bound);
void widenRelative(mpfr_ptr lower, mpfr_ptr upper, mpfr_srcptr value, long bound);

// The decimal both bounds round to, when they agree.
std::optional<Decimal> commonRounding(mpfr_srcptr lower, mpfr_srcptr upper, const DecimalContext& context);

// The rounding of an approximation, without proof that it is right.
Decimal roundApproximation(mpfr_srcptr value, const DecimalContext& context);

// Lets MPFR numbers reach the decimal exponent range (10^±9e15 needs binary
// exponents of about ±3e16, beyond MPFR's default).
void widenExponentRange();

// Runs enclose(lower, upper) at growing binary precisions (the bounds come
// with their precision set) until the result is decided. enclose answers
// false when it could not bound the result at that precision.
template <typename Enclose>
Decimal correctlyRounded(const DecimalContext& context, mpfr_prec_t extraBits, Enclose&& enclose) {
  // Each attempt doubles the precision. A result that is not a rounding
  // boundary itself (exact cases are settled before calling) is decided once
  // the bounds are tighter than its distance to the nearest boundary, which
  // for real arguments at these precisions takes a few extra digits. After
  // 64 times the starting precision correct rounding cannot be decided with
  // reasonable work, and the best approximation at hand is returned.
  constexpr int kAttempts = 7;
  widenExponentRange();
  mpfr_prec_t precision = startingPrecision(context.precision) + extraBits;
  BigFloat lower(precision), upper(precision);
  for (int attempt = 1;; ++attempt, precision *= 2) {
    mpfr_set_prec(lower, precision);
    mpfr_set_prec(upper, precision);
    const bool enclosed = enclose(static_cast<mpfr_ptr>(lower), static_cast<mpfr_ptr>(upper));
    if (enclosed) {
      if (auto decided = commonRounding(lower, upper, context)) return *decided;
    }
    if (attempt == kAttempts) {
      if (!enclosed) return Decimal::nan();
      mpfr_add(lower, lower, upper, MPFR_RNDN);
      mpfr_div_2ui(lower, lower, 1, MPFR_RNDN);
      return roundApproximation(lower, context);
    }
  }
}

}  // namespace hydrova::decimal_detail
