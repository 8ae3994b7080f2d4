// The captcha picture, fetched by GET outside the JSON gateway.
#pragma once

#include <optional>
#include <string>

namespace hydrova::service {

struct ServiceState;

// Draws a fresh captcha for the session (replacing any earlier one) and
// returns the PNG, or nothing for an unknown or expired session.
std::optional<std::string> issueCaptcha(ServiceState& state, const std::string& sessionId);

}  // namespace hydrova::service
