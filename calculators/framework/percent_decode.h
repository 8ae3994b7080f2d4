// Report templates travel URL-encoded (percent escapes of UTF-8).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hydrova::calc {

// Nothing for a broken escape ("%G1", a "%" at the end) or bytes that are
// not UTF-8, so a damaged template is reported as missing rather than shown
// garbled.
std::optional<std::string> percentDecode(std::string_view text);

}  // namespace hydrova::calc
