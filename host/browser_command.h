// `hydrova --browser [--port N] [--profile DIR] [--service URL] [--ca-bundle FILE]`:
// the application in any browser on this machine. Starts the embedded
// service (unless --service names one), the application model and the
// browser-mode server on 127.0.0.1, prints the address and serves until
// interrupted.
#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

namespace hydrova::host {

// `arguments` are the ones after "--browser". Returns the exit status: 0
// after an interrupt, 1 when something could not be started, 2 for a usage
// error.
int runBrowserCommand(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err);

}  // namespace hydrova::host
