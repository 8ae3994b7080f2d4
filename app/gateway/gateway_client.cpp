#include "app/gateway/gateway_client.h"

#include "app/gateway/answer.h"
#include "app/gateway/failure_messages.h"
#include "app/gateway/origin.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace hydrova::app {
namespace {

constexpr const char* kSessionCacheKey = "sessionId";
constexpr std::int64_t kSessionSeconds = 86400;
constexpr int kNoNetworkToastMs = 5000;

std::string actionOf(const FormFields& fields) {
  const auto found = std::find_if(fields.begin(), fields.end(), [](const auto& f) { return f.first == "act"; });
  return found != fields.end() ? found->second : std::string();
}

bool sameName(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    return std::tolower(x) == std::tolower(y);
  });
}

void putHeader(HeaderList& headers, const std::string& name, const std::string& value) {
  headers.erase(std::remove_if(headers.begin(), headers.end(),
                               [&](const auto& h) { return sameName(h.first, name); }),
                headers.end());
  headers.emplace_back(name, value);
}

}  // namespace

GatewayClient::GatewayClient(EventLoop& loop, Platform& platform, Cache& cache, UserStore& user,
                             Feedback& feedback, GatewayConfig config, std::string deviceString)
    : loop_(loop),
      platform_(platform),
      cache_(cache),
      user_(user),
      feedback_(feedback),
      config_(std::move(config)),
      deviceString_(std::move(deviceString)) {
  const auto origin = originOf(config_.serviceBaseUrl);
  if (!origin) throw std::invalid_argument("the service address needs an http or https scheme and a host");
  serviceOrigin_ = *origin;
}

GatewayClient::Prepared GatewayClient::prepare(const FormFields& fields, const std::optional<std::string>& url,
                                               HeaderList header, long timeoutMs) {
  Prepared prepared;
  prepared.action = actionOf(fields);
  const std::string address = url.value_or(gatewayAddress());
  // The token and the session belong to our service; an address given by a
  // caller (or learnt from an answer) must never receive them.
  prepared.toOwnService = goesToOwnService(address);

  prepared.http.url = address + (address.find('?') == std::string::npos ? "?r=" : "&r=") +
                      std::to_string(platform_.clock().wallMs());
  prepared.http.timeoutMs = timeoutMs;
  prepared.http.caBundle = config_.caBundle;
  prepared.http.headers = std::move(header);
  if (prepared.toOwnService && prepared.action != "getSessionID" && sessionId_) {
    putHeader(prepared.http.headers, "sessionid", *sessionId_);
  }
  prepared.http.fields = fields;
  prepared.http.fields.emplace_back("token", prepared.toOwnService ? user_.data().token : std::string());
  prepared.http.fields.emplace_back("ver", std::to_string(kInterfaceVersion));
  prepared.http.fields.emplace_back("dev", deviceString_);
  return prepared;
}

void GatewayClient::request(GatewayOptions options, GatewayCallback done) {
  // After a session was dropped (or before the first one arrived) a request
  // to our service first obtains one, so it is not refused for the same
  // reason again. Should that fail, the request still goes out without.
  if (!sessionId_ && actionOf(options.data) != "getSessionID" && goesToOwnService(options.url)) {
    ensureSessionId([this, options = std::move(options), done = std::move(done)]() mutable {
      send(std::move(options), std::move(done));
    });
    return;
  }
  send(std::move(options), std::move(done));
}

bool GatewayClient::goesToOwnService(const std::optional<std::string>& url) const {
  return originOf(url.value_or(gatewayAddress())) == serviceOrigin_;
}

void GatewayClient::send(GatewayOptions options, GatewayCallback done) {
  HeaderList header = std::move(options.header);
  putHeader(header, "X-Requested-With", "XMLHttpRequest");
  putHeader(header, "Accept", "application/json");
  putHeader(header, "Content-Type", "application/x-www-form-urlencoded; charset=UTF-8");
  Prepared prepared = prepare(options.data, options.url, std::move(header), options.timeoutMs);
  prepared.http.method = options.method;
  prepared.http.body = formEncode(prepared.http.fields);
  prepared.http.fields.clear();

  if (platform_.networkType() == "none") {
    if (options.showToasts) feedback_.showToast(Toast{kNoNetworkToast, "none", kNoNetworkToastMs, false});
    platform_.log().line("gateway " + prepared.action + ": no network");
    fail(std::move(done), kNoNetworkMessage);
    return;
  }
  dispatch(std::move(prepared), options.loading, options.showToasts, std::move(done));
}

void GatewayClient::upload(UploadOptions options, GatewayCallback done) {
  if (!sessionId_ && goesToOwnService(options.url)) {
    ensureSessionId([this, options = std::move(options), done = std::move(done)]() mutable {
      sendUpload(std::move(options), std::move(done));
    });
    return;
  }
  sendUpload(std::move(options), std::move(done));
}

void GatewayClient::sendUpload(UploadOptions options, GatewayCallback done) {
  HeaderList header = std::move(options.header);
  // The upload's own header: the word and one blank, as the service expects.
  putHeader(header, "Authorization", "bearer ");
  Prepared prepared = prepare(options.formData, options.url, std::move(header), options.timeoutMs);
  prepared.http.method = "POST";
  prepared.http.multipart = true;
  prepared.http.files = std::move(options.files);

  // An upload is still attempted offline: the network check may be wrong and
  // the transport reports the real outcome.
  if (platform_.networkType() == "none" && options.showToasts) {
    feedback_.showToast(Toast{kNoNetworkToast, "none", kNoNetworkToastMs, false});
  }
  dispatch(std::move(prepared), options.loading, options.showToasts, std::move(done));
}

void GatewayClient::dispatch(Prepared prepared, const std::optional<Toast>& loading, bool showToasts,
                             GatewayCallback done) {
  const bool showLoading = loading.has_value() && showToasts;
  if (showLoading) {
    Toast toast = *loading;
    toast.durationMs = 0;  // stays until the request ends
    feedback_.showToast(toast);
  }
  const std::string action = prepared.action;
  const bool toOwnService = prepared.toOwnService;
  // The ticket keeps a virtual-clock loop from jumping ahead while the
  // transfer runs in real time.
  auto ticket = loop_.beginBackgroundWork();
  auto finish = [this, action, toOwnService, showLoading, done = std::move(done),
                 ticket = std::move(ticket)](HttpResponse response) {
    if (showLoading) feedback_.hideToast();
    done(interpret(action, toOwnService, response));
  };
  // The poster, unlike the loop, survives a transfer that ends after shutdown.
  platform_.http().send(std::move(prepared.http),
                        [poster = loop_.poster(), finish = std::move(finish)](HttpResponse response) mutable {
                          poster.post([finish = std::move(finish), response = std::move(response)]() mutable {
                            finish(std::move(response));
                          });
                        });
}

GatewayResult GatewayClient::interpret(const std::string& action, bool toOwnService, const HttpResponse& response) {
  Log& log = platform_.log();
  if (!response.failure.empty()) {
    log.line("gateway " + action + ": no answer: " + response.failure);
    return {std::nullopt, transportFailureMessage(response.failure)};
  }
  log.line("gateway " + action + ": status " + std::to_string(response.status) + ", " +
           std::to_string(response.body.size()) + " bytes");
  if (response.status != 200) return {std::nullopt, httpStatusMessage(response.status)};
  if (response.body.empty()) return {std::nullopt, kEmptyAnswerMessage};

  Value answer = Value::parse(response.body, nullptr, false);
  // Callers read members of the answer: anything but an object is as
  // unusable as text that is not JSON.
  if (answer.is_discarded() || !answer.is_object()) {
    log.line("gateway " + action + ": answer is not a JSON object");
    return {std::nullopt, kUnparsableAnswerMessage};
  }
  if (toOwnService) {
    if (const auto reply = answer.find("haveGDReply"); reply != answer.end() && reply->is_boolean()) {
      user_.setHaveGDReply(reply->get<bool>());
    }
    // A session the service no longer knows must not be sent again, or every
    // later request would fail the same way.
    if (answerCode(answer) == kCodeSessionInvalid) dropSession();
  }
  return {std::move(answer), {}};
}

void GatewayClient::fail(GatewayCallback done, std::string message) {
  loop_.post([done = std::move(done), message = std::move(message)] { done({std::nullopt, message}); });
}

void GatewayClient::dropSession() {
  if (!sessionId_) return;
  platform_.log().line("gateway: session no longer valid, dropped");
  sessionId_.reset();
  cache_.remove(kSessionCacheKey);
}

void GatewayClient::ensureSessionId(std::function<void()> done) {
  if (sessionId_) {
    if (done) loop_.post(std::move(done));
    return;
  }
  if (const auto cached = cache_.get(kSessionCacheKey); cached && cached->is_string() &&
                                                        !cached->get<std::string>().empty()) {
    sessionId_ = cached->get<std::string>();
    cache_.set(kSessionCacheKey, *sessionId_, Expiry::seconds(kSessionSeconds));
    if (done) loop_.post(std::move(done));
    return;
  }
  if (done) sessionWaiters_.push_back(std::move(done));
  // One request serves every caller that asks while it runs.
  if (sessionRequested_) return;
  sessionRequested_ = true;

  GatewayOptions options;
  options.data = {{"act", "getSessionID"}};
  request(std::move(options), [this](GatewayResult result) {
    sessionRequested_ = false;
    std::optional<Value> id;
    if (result.ok()) id = answerDataMember(*result.answer, "session_id");
    if (id && id->is_string() && !id->get<std::string>().empty()) {
      sessionId_ = id->get<std::string>();
      cache_.set(kSessionCacheKey, *sessionId_, Expiry::seconds(kSessionSeconds));
    } else {
      platform_.log().line("获取session_id失败:" +
                           (result.ok() ? std::string("no session_id in the answer") : result.error));
    }
    auto waiters = std::move(sessionWaiters_);
    sessionWaiters_.clear();
    for (auto& waiter : waiters) waiter();
  });
}

}  // namespace hydrova::app
