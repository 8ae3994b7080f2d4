// Password storage: the service keeps only an Argon2id hash of the MD5
// digest that sign-in sends, and verifies it in constant time.
#pragma once

#include <semaphore>
#include <string>
#include <string_view>

namespace hydrova::service {

class PasswordHasher {
 public:
  // fast: libsodium's minimum cost, for tests only.
  explicit PasswordHasher(bool fast);

  std::string hash(std::string_view md5Digest);
  bool verify(const std::string& storedHash, std::string_view md5Digest);
  // Spends the time of one verification, so an unknown phone number takes
  // as long to refuse as a wrong password.
  void verifyNothing(std::string_view md5Digest);

 private:
  unsigned long long opsLimit_;
  std::size_t memLimit_;
  std::string dummyHash_;
  // Each hash holds tens of MiB for a while: too many at once would let a
  // burst of sign-ins exhaust the memory of the machine.
  std::counting_semaphore<64> slots_;
};

// The password rule of the sign-in page: 8 to 20 of A-Z a-z 0-9 `~!?@#$%^&*-_
bool isAcceptablePassword(std::string_view password);
bool isMd5Digest(std::string_view text);

}  // namespace hydrova::service
