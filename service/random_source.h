// Randomness for secrets (tokens, session ids) and for the digits of
// verification codes. Digits are injectable so tests can know a captcha;
// secrets never are.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace hydrova::service {

// Returns `count` decimal digits.
using DigitSource = std::function<std::string(std::size_t count)>;

DigitSource randomDigits();

// 256 random bits as 64 lower-case hexadecimal characters.
std::string randomSecret();

// Random hexadecimal text of `bytes` random bytes (file names).
std::string randomHex(std::size_t bytes);

}  // namespace hydrova::service
