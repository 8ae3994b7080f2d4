// A test-mode hydrova-service over real TLS on loopback, with a certificate
// authority made for the run and its state in a folder of its own.
#pragma once

#include "app/tests/support/temp_dir.h"
#include "service/service.h"
#include "tests/support/test_ca.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace hydrova::app::testing {

class TlsTestService {
 public:
  // `adjust` may set further options (captcha digits, a clock) before start.
  explicit TlsTestService(const std::function<void(service::ServiceOptions&)>& adjust = {})
      : certificates_(hydrova::testing::makeTestCertificates(dir_.path() / "tls")) {
    service::ServiceOptions options;
    options.stateDir = stateDir();
    options.tlsCert = certificates_.certFile;
    options.tlsKey = certificates_.keyFile;
    options.testMode = true;
    options.threads = 4;
    if (adjust) adjust(options);
    service_ = std::make_unique<service::Service>(options);
    service_->start();
  }

  std::string baseUrl() const { return service_->baseUrl(); }
  const std::filesystem::path& caFile() const { return certificates_.caFile; }
  std::filesystem::path stateDir() const { return dir_.path() / "state"; }

 private:
  TempDir dir_;
  hydrova::testing::TestCertificates certificates_;
  std::unique_ptr<service::Service> service_;
};

}  // namespace hydrova::app::testing
