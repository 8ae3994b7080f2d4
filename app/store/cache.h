// Cached values with a format version and an expiry, kept in the raw store
// under encoded keys. Failures never reach the caller: they are shown as
// toasts and the caller simply gets no value.
#pragma once

#include "app/feedback/feedback.h"
#include "app/runtime/clock.h"
#include "app/runtime/log.h"
#include "app/store/raw_store.h"
#include "core/record/record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hydrova::app {

class Expiry {
 public:
  static constexpr std::int64_t kDefaultSeconds = 2'592'000;   // 30 days
  static constexpr std::int64_t kForeverSeconds = 315'360'000; // 10 years

  static Expiry seconds(std::int64_t s) { return Expiry(s); }
  static Expiry forever() { return Expiry(kForeverSeconds); }
  // "forever" in any letter case; anything else is not an expiry.
  static std::optional<Expiry> fromText(std::string_view text);

  std::int64_t inSeconds() const { return seconds_; }

 private:
  explicit Expiry(std::int64_t s) : seconds_(s) {}
  std::int64_t seconds_;
};

// Written into every record; an entry of another version is dropped on read.
inline constexpr int kStoreFormatVersion = 22;

// The text form of any key, so the number 1001 and the text "1001" meet.
std::string cacheKeyText(const Value& key);

class Cache {
 public:
  Cache(RawStore& raw, Clock& clock, Feedback& feedback, Log& log);

  void set(const Value& key, const Value& value, Expiry expiry = Expiry::seconds(Expiry::kDefaultSeconds));
  std::optional<Value> get(const Value& key, bool checkExpiry = true);
  void remove(const Value& key);

 private:
  std::int64_t nowSeconds() const;
  void toast(const std::string& prefix, const std::string& message);

  RawStore& raw_;
  Clock& clock_;
  Feedback& feedback_;
  Log& log_;
};

}  // namespace hydrova::app
