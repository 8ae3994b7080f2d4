// The HTTP side: routes, limits and the translation between HTTP requests
// and the gateway's form fields.
#pragma once

#include <httplib.h>

#include <memory>

#include "service/gateway/dispatch.h"

namespace hydrova::service {

struct ServiceState;

// A plain or TLS server with every route of the service installed. The
// listening socket's descriptor is written to listenSocket when it is made.
std::unique_ptr<httplib::Server> makeServer(ServiceState& state, Gateway& gateway,
                                            std::shared_ptr<int> listenSocket);

// The HTTP library listens with a backlog of 5: a burst of new connections
// (64 clients at once) would see SYNs dropped and retried after whole
// seconds. Listening again on the bound socket raises the backlog.
void widenBacklog(int listenSocket);

}  // namespace hydrova::service
