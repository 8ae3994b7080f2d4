// `hydrova-service admin ...`: the support desk's commands, working on the
// state folder directly (beside a running service, thanks to WAL).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace hydrova::service {

// args: what follows "admin". Returns the process exit status.
int runAdmin(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
             std::ostream& err);

}  // namespace hydrova::service
