#include "app/browser/event_stream.h"

namespace hydrova::app::browser {

// Far more than a tab ever falls behind; past it the tab is not reading and
// the oldest messages go rather than memory.
constexpr std::size_t kMaxQueued = 256;

std::uint64_t EventStream::open() {
  std::lock_guard lock(mutex_);
  reader_ = ++lastReader_;
  queue_.clear();
  ready_.notify_all();
  return reader_;
}

void EventStream::close(std::uint64_t reader) {
  std::lock_guard lock(mutex_);
  if (reader_ == reader) {
    reader_ = 0;
    queue_.clear();
  }
}

void EventStream::shutDown() {
  std::lock_guard lock(mutex_);
  shutDown_ = true;
  reader_ = 0;
  queue_.clear();
  ready_.notify_all();
}

void EventStream::push(std::string message, bool isView) {
  std::lock_guard lock(mutex_);
  if (reader_ == 0) return;  // nobody reads; the next reader gets a fresh view
  if (isView && !queue_.empty() && queue_.back().isView) {
    queue_.back().text = std::move(message);
  } else {
    if (queue_.size() >= kMaxQueued) queue_.pop_front();
    queue_.push_back({std::move(message), isView});
  }
  ready_.notify_all();
}

EventStream::Next EventStream::next(std::uint64_t reader, std::string& message,
                                    std::chrono::milliseconds idle) {
  std::unique_lock lock(mutex_);
  const bool woken = ready_.wait_for(lock, idle, [&] {
    return shutDown_ || reader_ != reader || !queue_.empty();
  });
  if (shutDown_ || reader_ != reader) return Next::ended;
  if (!woken) return Next::idle;
  message = std::move(queue_.front().text);
  queue_.pop_front();
  return Next::message;
}

bool EventStream::hasReader() const {
  std::lock_guard lock(mutex_);
  return reader_ != 0;
}

}  // namespace hydrova::app::browser
