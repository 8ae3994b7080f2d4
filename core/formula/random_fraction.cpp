#include "core/formula/random_fraction.h"

#include <random>
#include <string>

namespace hydrova::formula {
namespace {

// A Mersenne Twister per thread, seeded once with 128 bits from the system's
// entropy source, so values differ between runs and threads share no state.
gmp_randclass& generator() {
  thread_local gmp_randclass state(gmp_randinit_mt);
  thread_local bool seeded = false;
  if (!seeded) {
    std::random_device device;
    mpz_class seed = 0;
    for (int i = 0; i < 4; ++i) seed = (seed << 32) + static_cast<unsigned long>(device());
    state.seed(seed);
    seeded = true;
  }
  return state;
}

}  // namespace

Decimal randomFraction(std::int64_t digits) {
  mpz_class limit;
  mpz_ui_pow_ui(limit.get_mpz_t(), 10, static_cast<unsigned long>(digits));
  const mpz_class drawn = generator().get_z_range(limit);
  return Decimal(drawn.get_str() + "e-" + std::to_string(digits));
}

}  // namespace hydrova::formula
