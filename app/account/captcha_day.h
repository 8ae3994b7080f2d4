// "showCaptcha": after the service demanded a captcha, the sign-in page
// shows the captcha row at once for the rest of that UTC day.
#pragma once

#include "app/store/cache.h"

#include <cstdint>
#include <string>

namespace hydrova::app {

inline constexpr const char* kShowCaptchaKey = "showCaptcha";

// The UTC calendar date of a moment, as "2024-05-01".
std::string utcDateText(std::int64_t wallMs);

bool captchaDueToday(Cache& cache, std::int64_t nowWallMs);
void rememberCaptchaToday(Cache& cache, std::int64_t nowWallMs);

}  // namespace hydrova::app
