#include "app/account/captcha_day.h"

#include <chrono>
#include <cstdio>

namespace hydrova::app {

std::string utcDateText(std::int64_t wallMs) {
  using namespace std::chrono;
  const year_month_day day{floor<days>(sys_time<milliseconds>(milliseconds(wallMs)))};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()), static_cast<unsigned>(day.month()),
                static_cast<unsigned>(day.day()));
  return text;
}

bool captchaDueToday(Cache& cache, std::int64_t nowWallMs) {
  const auto stored = cache.get(kShowCaptchaKey);
  if (!stored || !stored->is_object()) return false;
  const Value date = stored->value("date", Value());
  const Value show = stored->value("show", Value());
  return date.is_string() && date.get<std::string>() == utcDateText(nowWallMs) && show.is_boolean() &&
         show.get<bool>();
}

void rememberCaptchaToday(Cache& cache, std::int64_t nowWallMs) {
  cache.set(kShowCaptchaKey, Value{{"date", utcDateText(nowWallMs)}, {"show", true}});
}

}  // namespace hydrova::app
