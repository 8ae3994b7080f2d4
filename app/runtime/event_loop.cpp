#include "app/runtime/event_loop.h"

#include <algorithm>
#include <vector>

namespace hydrova::app {

EventLoop::EventLoop(Clock& clock) : clock_(clock) {}

void EventLoop::post(Task task) {
  {
    std::lock_guard lock(mutex_);
    posted_.push_back(std::move(task));
  }
  wake_.notify_one();
}

void EventLoop::quit() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_one();
}

EventLoop::BackgroundTicket EventLoop::beginBackgroundWork() {
  {
    std::lock_guard lock(mutex_);
    ++background_;
  }
  return BackgroundTicket(this, [](void* loop) { static_cast<EventLoop*>(loop)->finishBackgroundWork(); });
}

void EventLoop::finishBackgroundWork() {
  {
    std::lock_guard lock(mutex_);
    --background_;
  }
  wake_.notify_one();
}

EventLoop::TimerId EventLoop::setTimeout(std::int64_t delayMs, Task task) {
  return addTimer(delayMs, 0, std::move(task));
}

EventLoop::TimerId EventLoop::setInterval(std::int64_t periodMs, Task task) {
  // A zero period would spin the loop; one millisecond is the finest step.
  return addTimer(periodMs, std::max<std::int64_t>(periodMs, 1), std::move(task));
}

EventLoop::TimerId EventLoop::addTimer(std::int64_t delayMs, std::int64_t periodMs, Task task) {
  const TimerId id = nextTimerId_++;
  const std::int64_t deadline = clock_.monotonicMs() + std::max<std::int64_t>(delayMs, 0);
  timers_.emplace(id, Timer{deadline, periodMs, std::make_shared<Task>(std::move(task))});
  schedule_.emplace(deadline, id);
  return id;
}

void EventLoop::cancel(TimerId id) {
  const auto found = timers_.find(id);
  if (found == timers_.end()) return;
  schedule_.erase({found->second.deadline, id});
  timers_.erase(found);
}

void EventLoop::runDueTimers() {
  const std::int64_t now = clock_.monotonicMs();
  // Only timers due now: one that a callback sets for "now" waits for the
  // next turn, so posted work is never starved.
  std::vector<TimerId> due;
  for (const auto& [deadline, id] : schedule_) {
    if (deadline > now) break;
    due.push_back(id);
  }
  for (const TimerId id : due) {
    const auto found = timers_.find(id);
    if (found == timers_.end()) continue;  // cancelled by an earlier callback
    Timer& timer = found->second;
    schedule_.erase({timer.deadline, id});
    const std::shared_ptr<Task> task = timer.task;  // survives the callback cancelling it
    if (timer.period > 0) {
      // After a long stall, fire once and pick up the rhythm from now.
      timer.deadline = std::max(timer.deadline + timer.period, now + 1);
      schedule_.emplace(timer.deadline, id);
    } else {
      timers_.erase(found);
    }
    (*task)();
  }
}

void EventLoop::run() {
  for (;;) {
    std::deque<Task> ready;
    {
      std::unique_lock lock(mutex_);
      for (;;) {
        if (quit_) {
          quit_ = false;
          return;
        }
        if (!posted_.empty()) break;
        if (!schedule_.empty() && schedule_.begin()->first <= clock_.monotonicMs()) break;
        if (schedule_.empty()) {
          if (background_ == 0) return;
          wake_.wait(lock);
        } else if (!clock_.passesOnItsOwn() && background_ > 0) {
          wake_.wait(lock);
        } else {
          clock_.waitUntil(wake_, lock, schedule_.begin()->first);
        }
      }
      ready.swap(posted_);
    }
    for (Task& task : ready) task();
    runDueTimers();
  }
}

}  // namespace hydrova::app
