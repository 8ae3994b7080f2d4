// Time as the service sees it; tests substitute a clock they move by hand,
// so expiry rules are checked without waiting.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace hydrova::service {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::int64_t nowSeconds() const = 0;
};

class SystemClock final : public Clock {
 public:
  std::int64_t nowSeconds() const override;
};

class ManualClock final : public Clock {
 public:
  explicit ManualClock(std::int64_t start) : now_(start) {}
  std::int64_t nowSeconds() const override { return now_.load(); }
  void advance(std::int64_t seconds) { now_ += seconds; }

 private:
  std::atomic<std::int64_t> now_;
};

std::shared_ptr<const Clock> systemClock();

}  // namespace hydrova::service
