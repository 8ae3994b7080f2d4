// The HTTP side: routes, limits and the translation between HTTP requests
// and the gateway's form fields.
#pragma once

#include <httplib.h>

#include <memory>

#include "service/gateway/dispatch.h"

namespace hydrova::service {

struct ServiceState;

// A plain or TLS server with every route of the service installed.
std::unique_ptr<httplib::Server> makeServer(ServiceState& state, Gateway& gateway);

}  // namespace hydrova::service
