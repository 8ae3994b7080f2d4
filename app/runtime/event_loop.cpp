#include "app/runtime/event_loop.h"

#include <algorithm>
#include <vector>

namespace hydrova::app {

EventLoop::EventLoop(Clock& clock) : clock_(clock), inbox_(std::make_shared<Inbox>()) {}

EventLoop::~EventLoop() {
  std::deque<Task> dropped;
  {
    std::lock_guard lock(inbox_->mutex);
    inbox_->closed = true;
    dropped.swap(inbox_->posted);
  }
  // Destroyed outside the lock: a task may hold a ticket, whose release locks.
  dropped.clear();
}

void EventLoop::Poster::post(Task task) const {
  {
    std::lock_guard lock(inbox_->mutex);
    if (!inbox_->closed) {
      inbox_->posted.push_back(std::move(task));
      task = nullptr;
    }
  }
  inbox_->wake.notify_one();
  // A task refused by a closed loop is released here, outside the lock.
}

void EventLoop::quit() {
  {
    std::lock_guard lock(inbox_->mutex);
    inbox_->quit = true;
  }
  inbox_->wake.notify_one();
}

EventLoop::BackgroundTicket EventLoop::beginBackgroundWork() {
  {
    std::lock_guard lock(inbox_->mutex);
    ++inbox_->background;
  }
  // The ticket keeps the inbox, not the loop, alive: it may be dropped after
  // the loop is gone.
  auto inbox = inbox_;
  return BackgroundTicket(inbox.get(), [inbox](void*) {
    {
      std::lock_guard lock(inbox->mutex);
      --inbox->background;
    }
    inbox->wake.notify_one();
  });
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
  Inbox& inbox = *inbox_;
  for (;;) {
    std::deque<Task> ready;
    {
      std::unique_lock lock(inbox.mutex);
      for (;;) {
        if (inbox.quit) {
          inbox.quit = false;
          return;
        }
        if (!inbox.posted.empty()) break;
        if (!schedule_.empty() && schedule_.begin()->first <= clock_.monotonicMs()) break;
        if (schedule_.empty()) {
          if (inbox.background == 0) return;
          inbox.wake.wait(lock);
        } else if (!clock_.passesOnItsOwn() && inbox.background > 0) {
          inbox.wake.wait(lock);
        } else {
          clock_.waitUntil(inbox.wake, lock, schedule_.begin()->first);
        }
      }
      ready.swap(inbox.posted);
    }
    for (Task& task : ready) task();
    runDueTimers();
  }
}

}  // namespace hydrova::app
