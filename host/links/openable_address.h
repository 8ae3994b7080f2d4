// Which addresses the host hands to the desktop's default handler.
#pragma once

#include <string_view>

namespace hydrova::host {

// True for a well-formed absolute URL whose scheme is "http:", "https:",
// "mailto:" or "tel:" in any letter case. Anything else (file:, javascript:,
// ftp:, a custom handler's scheme) could reach local files or start other
// programs, so it is never handed on.
bool isOpenableAddress(std::string_view url);

}  // namespace hydrova::host
