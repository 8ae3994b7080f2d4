// Time as the application sees it. The event loop sleeps through the clock,
// so a virtual clock can let hours of timers pass in no time in tests.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace hydrova::app {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since 1970-01-01 UTC; may jump when the user sets the clock.
  virtual std::int64_t wallMs() const = 0;
  // Milliseconds from an arbitrary start; never goes back. Timers use this.
  virtual std::int64_t monotonicMs() const = 0;
  // False for a virtual clock: time moves only when the loop moves it.
  virtual bool passesOnItsOwn() const = 0;
  // Blocks until monotonicMs() reaches deadline or wake is notified.
  // `lock` holds the mutex that guards whatever `wake` signals.
  virtual void waitUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock,
                         std::int64_t deadlineMs) = 0;
};

}  // namespace hydrova::app
