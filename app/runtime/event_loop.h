// The one thread the application model runs on. Everything in app/ runs as
// tasks and timers of this loop, so the model needs no locks; background
// work (HTTP transfers) hands its result back through a Poster.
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

 private:
  struct Inbox;

 public:
  // Posts onto the loop from any thread, and may outlive the loop: once the
  // loop is gone, posted tasks are dropped instead of touching freed memory.
  class Poster {
   public:
    void post(Task task) const;

   private:
    friend class EventLoop;
    explicit Poster(std::shared_ptr<Inbox> inbox) : inbox_(std::move(inbox)) {}
    std::shared_ptr<Inbox> inbox_;
  };

  // Held by background work while it runs. With a virtual clock the loop
  // does not jump to its next timer while any ticket is alive, because the
  // work's completion is still to come in real time. Safe to drop anywhere.
  using BackgroundTicket = std::shared_ptr<void>;

  explicit EventLoop(Clock& clock);
  ~EventLoop();
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;

  // Callable from any thread while the loop exists.
  void post(Task task) { poster().post(std::move(task)); }
  void quit();
  Poster poster() const { return Poster(inbox_); }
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
  struct Inbox {
    std::mutex mutex;  // guards everything below
    std::condition_variable wake;
    std::deque<Task> posted;
    bool quit = false;
    bool closed = false;  // the loop is gone
    int background = 0;
  };

  struct Timer {
    std::int64_t deadline;
    std::int64_t period;  // 0 for one-shot
    std::shared_ptr<Task> task;
  };

  TimerId addTimer(std::int64_t delayMs, std::int64_t periodMs, Task task);
  void runDueTimers();

  Clock& clock_;
  std::shared_ptr<Inbox> inbox_;

  TimerId nextTimerId_ = 1;
  std::map<TimerId, Timer> timers_;
  std::set<std::pair<std::int64_t, TimerId>> schedule_;
};

}  // namespace hydrova::app
