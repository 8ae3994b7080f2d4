// A clock that stands still until moved: by the test, or by the event loop
// jumping straight to its next timer when nothing else is left to do.
#pragma once

#include "app/runtime/clock.h"

#include <atomic>

namespace hydrova::app {

class VirtualClock final : public Clock {
 public:
  explicit VirtualClock(std::int64_t startWallMs = 1'700'000'000'000) : wallStart_(startWallMs) {}

  std::int64_t wallMs() const override { return wallStart_ + elapsed_.load(); }
  std::int64_t monotonicMs() const override { return elapsed_.load(); }
  bool passesOnItsOwn() const override { return false; }
  void waitUntil(std::condition_variable&, std::unique_lock<std::mutex>&,
                 std::int64_t deadlineMs) override {
    if (deadlineMs > elapsed_.load()) elapsed_.store(deadlineMs);
  }

  // Moves both clocks forward; timers that fall due run at the loop's next turn.
  void advance(std::int64_t ms) { elapsed_ += ms; }

 private:
  std::int64_t wallStart_;
  std::atomic<std::int64_t> elapsed_{0};
};

}  // namespace hydrova::app
