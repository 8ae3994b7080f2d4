#include "service/random_source.h"

#include <sodium.h>

#include <vector>

namespace hydrova::service {

DigitSource randomDigits() {
  return [](std::size_t count) {
    std::string digits;
    digits.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      digits.push_back(static_cast<char>('0' + randombytes_uniform(10)));
    }
    return digits;
  };
}

std::string randomHex(std::size_t bytes) {
  std::vector<unsigned char> raw(bytes);
  randombytes_buf(raw.data(), raw.size());
  std::string hex(bytes * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), raw.data(), raw.size());
  hex.pop_back();
  return hex;
}

std::string randomSecret() { return randomHex(32); }

}  // namespace hydrova::service
