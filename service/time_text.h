// Times as the app shows them: UTC, "2024-05-01 08:30:00".
#pragma once

#include <cstdint>
#include <string>

namespace hydrova::service {

std::string utcDateTime(std::int64_t seconds);
std::string utcDate(std::int64_t seconds);

}  // namespace hydrova::service
