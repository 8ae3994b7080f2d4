// Powers of ten and decimal digit counts of GMP integers, the two things
// every decimal operation needs for alignment and rounding.
#pragma once

#include <cstdint>
#include <gmpxx.h>

namespace hydrova::decimal_detail {

// 10^n. Small powers are kept per thread because rounding and alignment ask
// for the same few again and again; the reference stays valid for the thread.
const mpz_class& powerOfTen(std::uint64_t n);

void multiplyByPowerOfTen(mpz_class& value, std::uint64_t n);

// Number of decimal digits of a non-negative integer (1 for zero).
std::int64_t digitCount(const mpz_class& value);

}  // namespace hydrova::decimal_detail
