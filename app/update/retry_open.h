// Opening a dialog whose component may not be ready yet (no screen attached):
// try now, then every 300 ms, 30 times in all, then give up with a toast.
#pragma once

#include "app/runtime/event_loop.h"

#include <functional>

namespace hydrova::app {

inline constexpr int kOpenRetryMs = 300;
inline constexpr int kOpenAttempts = 30;

// `tryOpen` returns true once the dialog is shown.
void openWithRetry(EventLoop& loop, std::function<bool()> tryOpen, std::function<void()> giveUp);

}  // namespace hydrova::app
