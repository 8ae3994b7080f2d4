#include "service/service.h"

#include <iostream>
#include <stdexcept>
#include <thread>

#include "service/gateway/dispatch.h"
#include "service/http/front.h"
#include "service/service_state.h"

namespace hydrova::service {

struct Service::Impl {
  ServiceOptions options;
  std::unique_ptr<ServiceState> state;
  std::unique_ptr<Gateway> gateway;
  std::unique_ptr<httplib::Server> server;
  std::thread listener;
  int port = 0;
};

Service::Service(ServiceOptions options) : impl_(std::make_unique<Impl>()) {
  impl_->options = std::move(options);
}

Service::~Service() { stop(); }

void Service::start() {
  if (impl_->server) throw std::runtime_error("the service is already running");
  auto state = std::make_unique<ServiceState>(impl_->options);
  auto gateway = std::make_unique<Gateway>(*state);
  auto listenSocket = std::make_shared<int>(-1);
  auto server = makeServer(*state, *gateway, listenSocket);
  const auto& options = state->options;
  const int port = options.port == 0 ? server->bind_to_any_port(options.host)
                                     : (server->bind_to_port(options.host, options.port)
                                            ? options.port
                                            : -1);
  if (port <= 0) {
    throw std::runtime_error("cannot listen on " + options.host + ":" +
                             std::to_string(options.port));
  }
  widenBacklog(*listenSocket);
  impl_->port = port;
  impl_->state = std::move(state);
  impl_->gateway = std::move(gateway);
  impl_->server = std::move(server);
  impl_->state->publicUrl = impl_->options.publicUrl.empty() ? baseUrl() : impl_->options.publicUrl;
  impl_->listener = std::thread([server = impl_->server.get()] { server->listen_after_bind(); });
  while (!impl_->server->is_running()) std::this_thread::yield();
}

void Service::stop() {
  if (!impl_->server) return;
  impl_->server->stop();
  if (impl_->listener.joinable()) impl_->listener.join();
  impl_->server.reset();
  impl_->gateway.reset();
  impl_->state.reset();
}

int Service::port() const { return impl_->port; }

std::string Service::baseUrl() const {
  const bool tls = impl_->options.tlsCert.has_value();
  const std::string& host = impl_->options.host;
  const std::string shownHost = host.find(':') != std::string::npos ? "[" + host + "]" : host;
  return std::string(tls ? "https://" : "http://") + shownHost + ":" + std::to_string(impl_->port);
}

}  // namespace hydrova::service
