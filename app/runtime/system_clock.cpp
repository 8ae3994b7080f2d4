#include "app/runtime/system_clock.h"

#include <chrono>

namespace hydrova::app {

std::int64_t SystemClock::wallMs() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t SystemClock::monotonicMs() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SystemClock::waitUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock,
                            std::int64_t deadlineMs) {
  using namespace std::chrono;
  wake.wait_until(lock, steady_clock::time_point(milliseconds(deadlineMs)));
}

}  // namespace hydrova::app
