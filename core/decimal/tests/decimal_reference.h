// Reference arithmetic for the decimal tests, written independently of the
// implementation: exact values as GMP rationals and a rounding routine that
// picks between the two neighbouring candidates by the mode's rule.
#pragma once

#include "core/decimal/decimal.h"

#include <gmpxx.h>
#include <string>

namespace hydrova::testing {

// Gives the decimal tests a second route to a rounded result. exactValue turns a finite decimal
// into a GMP rational, on which arithmetic loses nothing, and referenceRounding brings such a
// rational back to a Decimal that sameValue can compare. Powers of ten come from tenTo, which
// takes only n >= 0 and builds the whole integer, so callers divide for negative exponents and
// keep exponents modest. modeName and kAllModes serve loops over the modes.
inline mpz_class tenTo(std::int64_t n) {
  mpz_class power;
  mpz_ui_pow_ui(power.get_mpz_t(), 10, static_cast<unsigned long>(n));
  return power;
}

// The exact value of a finite decimal.
inline mpq_class exactValue(const Decimal& value) {
  // The value is coefficient * 10^exponent with the sign kept apart: 12 with exponent -1 becomes
  // 12/10, held as 6/5. A negative zero comes out as plain 0, since rationals have no signed zero.
  mpq_class exact(value.coefficient());
  if (value.exponent() >= 0) {
    exact *= mpq_class(tenTo(value.exponent()));
  } else {
    exact /= mpq_class(tenTo(-value.exponent()));
  }
  if (value.isNegative()) exact = -exact;
  return exact;
}

// Floor of a rational as an integer.
inline mpz_class floorOf(const mpq_class& q) {
  // Floor division goes towards minus infinity, so -5/2 gives -3 where truncation would give -2.
  // The candidates in referenceRounding depend on this for negative values.
  mpz_class result;
  mpz_fdiv_q(result.get_mpz_t(), q.get_num_mpz_t(), q.get_den_mpz_t());
  return result;
}

// v rounded to `digits` significant digits by the mode, for v != 0.
inline Decimal referenceRounding(const mpq_class& v, std::int64_t digits, Rounding mode) {
  const mpq_class magnitude = abs(v);
  // Decimal exponent of the first digit: 10^leading <= |v| < 10^(leading+1).
  std::int64_t leading = static_cast<std::int64_t>(mpz_sizeinbase(magnitude.get_num_mpz_t(), 10)) -
                         static_cast<std::int64_t>(mpz_sizeinbase(magnitude.get_den_mpz_t(), 10));
  // mpz_sizeinbase may report one digit too many, so the first guess at leading is only close and
  // the two loops correct it. For 1/3 the guess 0 gives 1 > 1/3 and drops to -1. Zero would keep
  // the first loop running for ever.
  auto power = [](std::int64_t n) { return n >= 0 ? mpq_class(tenTo(n)) : mpq_class(1) / mpq_class(tenTo(-n)); };
  while (power(leading) > magnitude) --leading;
  while (power(leading + 1) <= magnitude) ++leading;
  // Dividing by 10^quantum leaves exactly `digits` digits before the point. For 1/3 at 20 digits,
  // leading is -1 and quantum is -20.
  const std::int64_t quantum = leading - digits + 1;
  const mpq_class scaled = v / power(quantum);
  const mpz_class below = floorOf(scaled);
  const mpz_class above = below + 1;
  mpz_class chosen;
  // An exact value must skip the mode, or Up would move it to the next integer.
  if (mpq_class(below) == scaled) {
    chosen = below;
  } else {
    const bool positive = v > 0;
    // below and above are ordered by number, not by size: -2.5 lies between -3 and -2, and there
    // below is the one away from zero.
    const mpz_class& awayFromZero = positive ? above : below;
    const mpz_class& towardsZero = positive ? below : above;
    const int nearer = cmp(scaled - mpq_class(below), mpq_class(above) - scaled);  // <0: below is nearer
    const mpz_class& nearest = nearer < 0 ? below : above;
    switch (mode) {
      case Rounding::Up: chosen = awayFromZero; break;
      case Rounding::Down: chosen = towardsZero; break;
      case Rounding::Ceil: chosen = above; break;
      case Rounding::Floor: chosen = below; break;
      case Rounding::HalfUp: chosen = nearer == 0 ? awayFromZero : nearest; break;
      case Rounding::HalfDown: chosen = nearer == 0 ? towardsZero : nearest; break;
      // The candidates are consecutive, so exactly one is even: 2.5 takes below (2), while -2.5
      // takes above (-2).
      case Rounding::HalfEven: chosen = nearer == 0 ? (mpz_even_p(below.get_mpz_t()) ? below : above) : nearest; break;
      case Rounding::HalfCeil: chosen = nearer == 0 ? above : nearest; break;
      case Rounding::HalfFloor: chosen = nearer == 0 ? below : nearest; break;
    }
  }
  // With digits >= 1 the scaled size is at least 1, so chosen is never zero and its sign is that
  // of v.
  const bool negative = chosen < 0;
  return Decimal::fromParts(negative, abs(chosen), quantum);
}

inline bool sameValue(const Decimal& a, const Decimal& b) {
  // Unlike eq, this treats two NaNs as the same and so suits comparing results. Zeros match
  // whatever their sign or exponent.
  if (a.isNaN() || b.isNaN()) return a.isNaN() && b.isNaN();
  if (a.isZero() && b.isZero()) return true;
  return a.isInfinite() == b.isInfinite() && a.isNegative() == b.isNegative() &&
         a.coefficient() == b.coefficient() && a.exponent() == b.exponent();
}

inline const char* modeName(Rounding mode) {
  // Indexed by the mode's number, so the order must follow the enumerators of Rounding.
  static const char* const names[] = {"Up", "Down", "Ceil", "Floor", "HalfUp", "HalfDown", "HalfEven", "HalfCeil",
                                      "HalfFloor"};
  return names[static_cast<int>(mode)];
}

inline constexpr Rounding kAllModes[] = {Rounding::Up,       Rounding::Down,     Rounding::Ceil,
                                         Rounding::Floor,    Rounding::HalfUp,   Rounding::HalfDown,
                                         Rounding::HalfEven, Rounding::HalfCeil, Rounding::HalfFloor};

}  // namespace hydrova::testing
