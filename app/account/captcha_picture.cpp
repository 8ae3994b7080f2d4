#include "app/account/captcha_picture.h"

#include <sodium.h>

#include <cstring>

namespace hydrova::app {
namespace {

std::string dataAddress(const std::string& png) {
  std::string text(sodium_base64_encoded_len(png.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(png.data()), png.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  text.resize(std::strlen(text.c_str()));
  return "data:image/png;base64," + text;
}

bool looksLikePng(const std::string& body) { return body.rfind("\x89PNG\r\n\x1a\n", 0) == 0; }

}  // namespace

CaptchaPicture::CaptchaPicture(EventLoop& loop, Platform& platform, GatewayClient& gateway)
    : loop_(loop), platform_(platform), gateway_(gateway), self_(std::make_shared<CaptchaPicture*>(this)) {}

CaptchaPicture::~CaptchaPicture() = default;

void CaptchaPicture::load(std::function<void(std::optional<std::string>)> done) {
  const std::uint64_t serial = ++serial_;
  // Asking before the session id has arrived would fail for no reason
  // on a start that shows the captcha row at once.
  gateway_.ensureSessionId([alive = std::weak_ptr<CaptchaPicture*>(self_), serial, done = std::move(done)]() mutable {
    if (const auto self = alive.lock()) (*self)->fetch(serial, std::move(done));
  });
}

void CaptchaPicture::fetch(std::uint64_t serial, std::function<void(std::optional<std::string>)> done) {
  if (serial != serial_) return;
  const auto& session = gateway_.currentSessionId();
  if (!session) {
    done(std::nullopt);
    return;
  }
  HttpRequest request;
  request.method = "GET";
  request.url = gateway_.gatewayAddress() + "?r=" + std::to_string(platform_.randomBelow(1'000'000'000)) +
                "&act=getCaptcha";
  request.headers = {{"sessionid", *session}};
  request.timeoutMs = 3000;
  request.caBundle = gateway_.caBundle();
  auto ticket = loop_.beginBackgroundWork();
  platform_.http().send(std::move(request), [&loop = loop_, alive = std::weak_ptr<CaptchaPicture*>(self_), serial,
                                             done = std::move(done), ticket = std::move(ticket)](HttpResponse response) mutable {
    loop.post([alive, serial, done = std::move(done), response = std::move(response), ticket]() mutable {
      const auto self = alive.lock();
      if (!self || serial != (*self)->serial_) return;
      const bool usable = response.failure.empty() && response.status == 200 && looksLikePng(response.body);
      if (!usable) (*self)->platform_.log().line("captcha picture: not loaded, status " + std::to_string(response.status));
      done(usable ? std::optional<std::string>(dataAddress(response.body)) : std::nullopt);
    });
  });
}

}  // namespace hydrova::app
