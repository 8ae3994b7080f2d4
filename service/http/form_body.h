// Decoding of application/x-www-form-urlencoded bodies. The HTTP library's
// own decoder stops at 8 KiB, less than one long work order in Chinese.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace hydrova::service {

std::multimap<std::string, std::string> parseUrlEncoded(std::string_view body);
std::string percentDecode(std::string_view text);

}  // namespace hydrova::service
