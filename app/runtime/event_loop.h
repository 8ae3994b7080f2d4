// The one thread the application model runs on. Everything in app/ runs as
// tasks and timers of this loop, so the model needs no locks; background
// work (HTTP transfers) hands its result back with post().
#pragma once

#include "app/runtime/clock.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <utility>

namespace hydrova::app {

class EventLoop {
 public:
  using Task = std::function<void()>;
  using TimerId = std::uint64_t;

  // Held by background work while it runs. With a virtual clock the loop
  // does not jump to its next timer while any ticket is alive, because the
  // work's completion is still to come in real time.
  using BackgroundTicket = std::shared_ptr<void>;

  explicit EventLoop(Clock& clock);
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;

  // The only members callable from any thread.
  void post(Task task);
  void quit();
  BackgroundTicket beginBackgroundWork();

  // Loop thread only.
  TimerId setTimeout(std::int64_t delayMs, Task task);
  TimerId setInterval(std::int64_t periodMs, Task task);
  void cancel(TimerId id);

  // Runs tasks and timers until quit() or until nothing is left to wait for:
  // no task, no timer and no background work.
  void run();

  Clock& clock() { return clock_; }

 private:
  struct Timer {
    std::int64_t deadline;
    std::int64_t period;  // 0 for one-shot
    std::shared_ptr<Task> task;
  };

  TimerId addTimer(std::int64_t delayMs, std::int64_t periodMs, Task task);
  void runDueTimers();
  void finishBackgroundWork();

  Clock& clock_;
  std::mutex mutex_;  // guards posted_, quit_, background_
  std::condition_variable wake_;
  std::deque<Task> posted_;
  bool quit_ = false;
  int background_ = 0;

  TimerId nextTimerId_ = 1;
  std::map<TimerId, Timer> timers_;
  std::set<std::pair<std::int64_t, TimerId>> schedule_;
};

}  // namespace hydrova::app
