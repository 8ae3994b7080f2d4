#include "app/update/retry_open.h"

#include <memory>

namespace hydrova::app {
namespace {

void attempt(EventLoop& loop, std::shared_ptr<std::function<bool()>> tryOpen, std::function<void()> giveUp,
             int left) {
  if ((*tryOpen)()) return;
  if (left <= 1) {
    giveUp();
    return;
  }
  loop.setTimeout(kOpenRetryMs, [&loop, tryOpen, giveUp = std::move(giveUp), left] {
    attempt(loop, tryOpen, giveUp, left - 1);
  });
}

}  // namespace

void openWithRetry(EventLoop& loop, std::function<bool()> tryOpen, std::function<void()> giveUp) {
  attempt(loop, std::make_shared<std::function<bool()>>(std::move(tryOpen)), std::move(giveUp), kOpenAttempts);
}

}  // namespace hydrova::app
