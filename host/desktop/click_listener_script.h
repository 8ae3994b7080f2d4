// The script the host adds to every page: it watches clicks on links and
// hands the ones that should leave the window to the host.
#pragma once

#include <string_view>

namespace hydrova::host {

// The web view's script message handler the listener posts to.
inline constexpr std::string_view kLinkChannel = "hydrovaLink";

std::string_view clickListenerScript();

}  // namespace hydrova::host
