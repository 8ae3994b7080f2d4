// `hydrova eval [--precision N] [--rounding M]`: evaluates formula texts
// read one per line and prints each result, or "error: " and the message.
#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

namespace hydrova::host {

// `arguments` are the ones after the command name. Returns the exit status:
// 0 once all input is read (a failing formula is a result line, not a
// failure of the command), 2 for a usage error.
int runEvalCommand(std::span<const std::string_view> arguments, std::istream& in, std::ostream& out,
                   std::ostream& err);

}  // namespace hydrova::host
