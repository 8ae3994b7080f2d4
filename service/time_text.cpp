#include "service/time_text.h"

#include <ctime>

namespace hydrova::service {
namespace {

std::string format(std::int64_t seconds, const char* pattern) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm parts{};
  gmtime_r(&time, &parts);
  char text[32];
  std::strftime(text, sizeof text, pattern, &parts);
  return text;
}

}  // namespace

std::string utcDateTime(std::int64_t seconds) { return format(seconds, "%Y-%m-%d %H:%M:%S"); }
std::string utcDate(std::int64_t seconds) { return format(seconds, "%Y-%m-%d"); }

}  // namespace hydrova::service
