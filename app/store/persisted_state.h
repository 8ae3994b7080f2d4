// The whole state of a store (settings, user) kept under one plain key, as
// the encoded JSON text of an object, without version or expiry.
#pragma once

#include "app/feedback/feedback.h"
#include "app/runtime/log.h"
#include "app/store/raw_store.h"
#include "core/record/record.h"

#include <optional>
#include <string>

namespace hydrova::app {

class PersistedState {
 public:
  PersistedState(RawStore& raw, std::string key, Feedback& feedback, Log& log);

  // The stored object, or nothing when missing or unreadable (defaults stay).
  std::optional<Value> load();
  void save(const Value& state);

 private:
  RawStore& raw_;
  std::string key_;
  Feedback& feedback_;
  Log& log_;
};

}  // namespace hydrova::app
