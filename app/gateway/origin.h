// The scheme, host and port of an address: credentials go only to the
// service's own origin.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hydrova::app {

// "https://host:443" style, lower case, default ports filled in; nothing
// when the address has no http(s) scheme or no host.
std::optional<std::string> originOf(std::string_view address);

}  // namespace hydrova::app
