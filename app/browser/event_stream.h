// The messages waiting for one tab's event stream. The model pushes on its
// loop thread; the HTTP thread serving the stream takes them. A reconnect
// (reload) opens a new reader and ends the one before it, so a tab never
// has two streams writing the same screen.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

namespace hydrova::app::browser {

class EventStream {
 public:
  enum class Next { message, idle, ended };

  // Starts a new reader, dropping whatever the previous one left unread:
  // the model sends the whole current view to every new reader anyway.
  std::uint64_t open();
  void close(std::uint64_t reader);
  // Ends every reader for good (the server is stopping).
  void shutDown();

  // A view makes any view still queued before it pointless: only the newest
  // screen is worth drawing, so views coalesce while effects keep order.
  void push(std::string message, bool isView);

  // Waits up to `idle` for the next message of `reader`.
  Next next(std::uint64_t reader, std::string& message, std::chrono::milliseconds idle);

  bool hasReader() const;

 private:
  struct Item {
    std::string text;
    bool isView;
  };

  mutable std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Item> queue_;
  std::uint64_t reader_ = 0;  // the reader now allowed to read; 0 for none
  std::uint64_t lastReader_ = 0;
  bool shutDown_ = false;
};

}  // namespace hydrova::app::browser
