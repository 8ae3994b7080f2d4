// Percent-encoding of report templates, the way the app decodes them
// (every byte except A-Z a-z 0-9 - _ . ! ~ * ' ( ) is escaped).
#pragma once

#include <string>
#include <string_view>

namespace hydrova::service {

std::string percentEncode(std::string_view text);
bool isValidUtf8(std::string_view text);

}  // namespace hydrova::service
