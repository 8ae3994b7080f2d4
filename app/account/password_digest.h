// The sign-in sends the MD5 digest of the password, never the password:
// that is what the service's accounts are keyed on.
#pragma once

#include <string>
#include <string_view>

namespace hydrova::app {

// RFC 1321 digest as 32 lower-case hexadecimal characters.
std::string md5Hex(std::string_view text);

}  // namespace hydrova::app
