// libFuzzer entry: any bytes as formula text. A failure must come back as
// an exception carrying a message; crashes, leaks, sanitizer reports and
// slow inputs are what the fuzzer looks for.
#include "core/formula/formula.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view formula(reinterpret_cast<const char*>(data), size);
  try {
    hydrova::evalDecimal(formula);
  } catch (const std::exception&) {
    // Refusals are expected for most inputs.
  }
  return 0;
}
