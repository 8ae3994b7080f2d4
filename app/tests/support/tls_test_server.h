// A real HTTPS server on a free loopback port, with a certificate from the
// test authority, for tests that talk to "the service".
#pragma once

#include "tests/support/test_ca.h"

#include <httplib.h>

#include <memory>
#include <string>
#include <thread>

namespace hydrova::app::testing {

class TlsTestServer {
 public:
  explicit TlsTestServer(const hydrova::testing::TestCertificates& certificates)
      : server_(certificates.certFile.c_str(), certificates.keyFile.c_str()) {
    // Set before binding, so accepted sockets inherit it: otherwise a small
    // answer waits out the client's delayed acknowledgement (40 ms).
    server_.set_tcp_nodelay(true);
    port_ = server_.bind_to_any_port("127.0.0.1");
  }
  ~TlsTestServer() { stop(); }

  httplib::SSLServer& routes() { return server_; }
  void start() {
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Connections queue on the bound socket already; this only spares tests
    // a race with stop() on a server that has not begun to listen.
    while (!server_.is_running()) std::this_thread::yield();
  }
  void stop() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  int port() const { return port_; }
  std::string baseUrl() const { return "https://127.0.0.1:" + std::to_string(port_); }

 private:
  httplib::SSLServer server_;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace hydrova::app::testing
