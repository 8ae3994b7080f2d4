#include "service/actions/session_actions.h"

#include "service/actions/actions.h"
#include "service/security/policy.h"
#include "service/service_state.h"

namespace hydrova::service {
namespace {

// Expired sessions are swept now and then rather than by a timer thread.
constexpr unsigned kSweepEvery = 256;

Answer getSessionId(ActionContext& context) {
  auto& state = context.state;
  if (++state.sessionsCreated % kSweepEvery == 0) {
    state.sessions.removeExpired(state.now());
    state.users.removeExpiredTokens(state.now());
  }
  return Answer::success("", {{"session_id", state.sessions.create(state.now())}});
}

}  // namespace

std::optional<std::string> issueCaptcha(ServiceState& state, const std::string& sessionId) {
  const auto session = state.sessions.resolve(sessionId, state.now());
  if (!session) return std::nullopt;
  const std::string digits = state.digits(policy::kCaptchaDigits);
  state.sessions.setCaptcha(*session, digits, state.now() + policy::kCaptchaLifetimeSeconds);
  return drawCaptchaPng(digits);
}

void addSessionActions(ActionTable& table) {
  table.emplace("getSessionID", ActionEntry{Access::open, getSessionId});
}

}  // namespace hydrova::service
