// Correctly rounded images of a decimal under a monotone MPFR function: the
// bounds of the argument map to bounds of the result.
#pragma once

#include "core/decimal/decimal.h"

#include <mpfr.h>

namespace hydrova::decimal_detail {

using BinaryFunction = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

// f non-decreasing around the finite argument. extraBits adds to the usual
// starting precision where the argument's magnitude amplifies its error.
Decimal increasingImage(const Decimal& argument, BinaryFunction f, const DecimalContext& context,
                        mpfr_prec_t extraBits = 0);

// Guard bits for functions whose error grows with the argument's magnitude
// (exp, the trigonometric functions): about log2 of the argument.
mpfr_prec_t magnitudeBits(const Decimal& argument);

}  // namespace hydrova::decimal_detail
