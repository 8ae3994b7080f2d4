// Figures about running processes, read from /proc: what the start-up
// report prints.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <vector>

namespace hydrova::host {

// VmRSS in KiB; 0 when the process is gone.
std::int64_t residentKiB(pid_t process);

// Every process started by `process`, by its children, and so on (the web
// view's own processes, for the host).
std::vector<pid_t> descendantsOf(pid_t process);

// Milliseconds since this process was started, at the kernel's tick
// resolution.
std::int64_t millisecondsSinceProcessStart();

}  // namespace hydrova::host
