// The machine's clocks.
#pragma once

#include "app/runtime/clock.h"

namespace hydrova::app {

class SystemClock final : public Clock {
 public:
  std::int64_t wallMs() const override;
  std::int64_t monotonicMs() const override;
  bool passesOnItsOwn() const override { return true; }
  void waitUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock,
                 std::int64_t deadlineMs) override;
};

}  // namespace hydrova::app
