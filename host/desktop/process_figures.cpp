#include "host/desktop/process_figures.h"

#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace hydrova::host {
namespace {

// The fields of /proc/PID/stat after the command name, which may itself
// hold spaces and parentheses: field 3 (state) comes first.
std::vector<std::string> statFields(pid_t process) {
  std::ifstream in("/proc/" + std::to_string(process) + "/stat");
  std::string line;
  std::getline(in, line);
  const std::size_t close = line.rfind(')');
  std::vector<std::string> fields;
  if (close == std::string::npos) return fields;
  std::istringstream rest(line.substr(close + 1));
  for (std::string field; rest >> field;) fields.push_back(field);
  return fields;
}

}  // namespace

std::int64_t residentKiB(pid_t process) {
  std::ifstream in("/proc/" + std::to_string(process) + "/status");
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("VmRSS:")) return std::stoll(line.substr(6));
  }
  return 0;
}

std::vector<pid_t> descendantsOf(pid_t process) {
  std::multimap<pid_t, pid_t> children;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = std::stoi(name);
    const std::vector<std::string> fields = statFields(pid);
    if (fields.size() > 1) children.emplace(std::stoi(fields[1]), pid);  // field 4: parent
  }
  std::vector<pid_t> found;
  std::vector<pid_t> pending{process};
  while (!pending.empty()) {
    const pid_t parent = pending.back();
    pending.pop_back();
    const auto [first, last] = children.equal_range(parent);
    for (auto child = first; child != last; ++child) {
      found.push_back(child->second);
      pending.push_back(child->second);
    }
  }
  return found;
}

std::int64_t millisecondsSinceProcessStart() {
  const std::vector<std::string> fields = statFields(::getpid());
  if (fields.size() < 20) return 0;
  const double startTicks = std::stod(fields[19]);  // field 22: start time in ticks after boot
  timespec now{};
  ::clock_gettime(CLOCK_BOOTTIME, &now);
  const double nowMs = static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
  return static_cast<std::int64_t>(nowMs - startTicks * 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK)));
}

}  // namespace hydrova::host
