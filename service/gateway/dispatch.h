// The gateway: checks the session and token an action needs, runs it and
// writes the answer, with `haveGDReply` for a signed-in user.
#pragma once

#include <string>

#include "service/gateway/envelope.h"

namespace hydrova::service {

class Gateway {
 public:
  explicit Gateway(ServiceState& state);
  // The answer's JSON text.
  std::string handle(const GatewayRequest& request);

 private:
  ServiceState& state_;
  ActionTable actions_;
};

std::string serializeAnswer(const Answer& answer, std::optional<bool> haveGDReply);

}  // namespace hydrova::service
