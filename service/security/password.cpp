#include "service/security/password.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace hydrova::service {
namespace {

std::ptrdiff_t hashingSlots() {
  const unsigned cores = std::thread::hardware_concurrency();
  return std::clamp<std::ptrdiff_t>(cores == 0 ? 2 : cores, 1, 64);
}

struct SlotGuard {
  std::counting_semaphore<64>& slots;
  explicit SlotGuard(std::counting_semaphore<64>& s) : slots(s) { slots.acquire(); }
  ~SlotGuard() { slots.release(); }
};

}  // namespace

PasswordHasher::PasswordHasher(bool fast)
    : opsLimit_(fast ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE),
      memLimit_(fast ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE),
      slots_(hashingSlots()) {
  if (sodium_init() < 0) throw std::runtime_error("libsodium failed to start");
  dummyHash_ = hash("00000000000000000000000000000000");
}

std::string PasswordHasher::hash(std::string_view md5Digest) {
  SlotGuard slot(slots_);
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(out, md5Digest.data(), md5Digest.size(), opsLimit_, memLimit_,
                            crypto_pwhash_ALG_ARGON2ID13) != 0) {
    throw std::runtime_error("password hashing ran out of memory");
  }
  return out;
}

bool PasswordHasher::verify(const std::string& storedHash, std::string_view md5Digest) {
  SlotGuard slot(slots_);
  return crypto_pwhash_str_verify(storedHash.c_str(), md5Digest.data(), md5Digest.size()) == 0;
}

void PasswordHasher::verifyNothing(std::string_view md5Digest) {
  verify(dummyHash_, md5Digest);
}

bool isAcceptablePassword(std::string_view password) {
  static constexpr std::string_view punctuation = "`~!?@#$%^&*-_";
  if (password.size() < 8 || password.size() > 20) return false;
  return std::all_of(password.begin(), password.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           punctuation.find(c) != std::string_view::npos;
  });
}

bool isMd5Digest(std::string_view text) {
  return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

}  // namespace hydrova::service
