#include "core/decimal/powers_of_ten.h"

#include <array>
#include <vector>

namespace hydrova::decimal_detail {
namespace {

// Up to this size the powers stay cached: 10^2048 is under 1 KiB, and the
// precisions people actually use need far smaller ones.
constexpr std::uint64_t kCachedPowers = 2049;

constexpr std::array<std::uint64_t, 20> kSmallPowers = [] {
  std::array<std::uint64_t, 20> powers{};
  std::uint64_t power = 1;
  for (auto& entry : powers) {
    entry = power;
    power *= 10;
  }
  return powers;
}();

}  // namespace

const mpz_class& powerOfTen(std::uint64_t n) {
  thread_local std::vector<mpz_class> cache(kCachedPowers);
  thread_local mpz_class large;
  if (n >= kCachedPowers) {
    mpz_ui_pow_ui(large.get_mpz_t(), 10, n);
    return large;
  }
  mpz_class& power = cache[n];
  if (power == 0) mpz_ui_pow_ui(power.get_mpz_t(), 10, n);
  return power;
}

void multiplyByPowerOfTen(mpz_class& value, std::uint64_t n) {
  if (n == 0) return;
  if (n < kSmallPowers.size()) {
    mpz_mul_ui(value.get_mpz_t(), value.get_mpz_t(), kSmallPowers[n]);
    return;
  }
  value *= powerOfTen(n);
}

std::int64_t digitCount(const mpz_class& value) {
  if (mpz_fits_ulong_p(value.get_mpz_t())) {
    const unsigned long small = mpz_get_ui(value.get_mpz_t());
    std::int64_t digits = 1;
    while (digits < static_cast<std::int64_t>(kSmallPowers.size()) && small >= kSmallPowers[digits]) ++digits;
    return digits;
  }
  // sizeinbase is exact or one too large; one comparison settles it.
  auto digits = static_cast<std::int64_t>(mpz_sizeinbase(value.get_mpz_t(), 10));
  if (value < powerOfTen(static_cast<std::uint64_t>(digits - 1))) --digits;
  return digits;
}

}  // namespace hydrova::decimal_detail
