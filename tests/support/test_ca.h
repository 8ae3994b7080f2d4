// A certificate authority made at test time, and a server certificate it
// signed for 127.0.0.1 and localhost, so tests speak real TLS with real
// certificate checks and no key lives in the repository.
#pragma once

#include <filesystem>

namespace hydrova::testing {

struct TestCertificates {
  std::filesystem::path caFile;    // PEM: the authority's certificate (the CA bundle to trust)
  std::filesystem::path certFile;  // PEM: server certificate for 127.0.0.1 / localhost
  std::filesystem::path keyFile;   // PEM: server private key
};

// Writes a fresh authority and server certificate into dir (created if missing).
TestCertificates makeTestCertificates(const std::filesystem::path& dir);

}  // namespace hydrova::testing
