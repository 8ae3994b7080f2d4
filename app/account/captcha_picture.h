// The captcha picture of the current session, fetched as it is (a PNG, not
// a gateway answer) and handed to the page as a data address.
#pragma once

#include "app/gateway/gateway_client.h"
#include "app/platform/platform.h"
#include "app/runtime/event_loop.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace hydrova::app {

inline constexpr const char* kNoCaptchaPicture = "/static/images/login/no_aptcha.png";

class CaptchaPicture {
 public:
  CaptchaPicture(EventLoop& loop, Platform& platform, GatewayClient& gateway);
  ~CaptchaPicture();

  // Makes sure a session exists first, since the picture belongs to it.
  // `done` gets the data address, or nothing on any failure. Only the
  // newest load reports: an older answer arriving late is dropped.
  void load(std::function<void(std::optional<std::string>)> done);

 private:
  void fetch(std::uint64_t serial, std::function<void(std::optional<std::string>)> done);

  EventLoop& loop_;
  Platform& platform_;
  GatewayClient& gateway_;
  std::uint64_t serial_ = 0;
  std::shared_ptr<CaptchaPicture*> self_;
};

}  // namespace hydrova::app
