// A button that sends a request: a second press within 500 ms of the
// last accepted one, or while its request is still out, does nothing, so
// an impatient double click never sends the same request twice.
#pragma once

#include <cstdint>
#include <optional>

namespace hydrova::app {

class PressGate {
 public:
  static constexpr std::int64_t kMinimumGapMs = 500;

  // True when the press may go ahead; the gate is then busy until finished().
  bool admit(std::int64_t nowMs) {
    if (busy_ || (last_ && nowMs - *last_ < kMinimumGapMs)) return false;
    last_ = nowMs;
    busy_ = true;
    return true;
  }
  void finished() { busy_ = false; }
  bool busy() const { return busy_; }

 private:
  std::optional<std::int64_t> last_;
  bool busy_ = false;
};

}  // namespace hydrova::app
