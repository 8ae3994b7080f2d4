// HTTP over libcurl: one worker thread drives a curl multi handle, so
// transfers run side by side without blocking the loop thread.
#pragma once

#include "app/platform/http_transport.h"

#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace hydrova::app {

class CurlTransport final : public HttpTransport {
 public:
  CurlTransport();
  // Stops the worker; transfers still running are dropped without completion.
  ~CurlTransport() override;
  CurlTransport(const CurlTransport&) = delete;
  CurlTransport& operator=(const CurlTransport&) = delete;

  void send(HttpRequest request, Completion done) override;

  struct Transfer;

 private:
  void work();
  void start(std::unique_ptr<Transfer> transfer);
  void finish(void* easy, int result);
  void complete(std::unique_ptr<Transfer> transfer, HttpResponse response);

  void* multi_;
  std::mutex mutex_;  // guards incoming_ and stopping_
  std::deque<std::unique_ptr<Transfer>> incoming_;
  bool stopping_ = false;
  std::deque<std::unique_ptr<Transfer>> running_;  // worker thread only
  std::thread worker_;
};

// The failure text for a libcurl result, in the platform's wording that the
// gateway's messages are keyed on ("request:fail Couldn't connect to server").
std::string curlFailureText(int curlCode, bool upload);

}  // namespace hydrova::app
