// Detection of exact results of powers, roots and logarithms: a decimal is
// u · 2^s · 5^t with u an integer prime to 10, which makes perfect powers and
// common bases of two decimals easy to see.
#pragma once

#include "core/decimal/decimal.h"

#include <optional>

namespace hydrova::decimal_detail {

struct TenFactorization {
  mpz_class rest;  // prime to 10
  std::int64_t twos = 0;
  std::int64_t fives = 0;
};

// A positive finite decimal taken apart.
TenFactorization factorTwosAndFives(const Decimal& positive);

Decimal toDecimal(const TenFactorization& factors);

// A positive decimal other than 1 written as root^degree, with the root not
// itself a perfect power. Two decimals have a rational logarithm to each
// other's base exactly when their roots are equal or reciprocal.
struct PrimitivePower {
  TenFactorization root;
  std::int64_t degree = 1;
};
PrimitivePower primitivePower(const Decimal& positive);

// The decimal whose degree-th power is the given positive decimal, if any.
std::optional<Decimal> exactRoot(const Decimal& positive, std::int64_t degree);

}  // namespace hydrova::decimal_detail
