#include "app/store/persisted_state.h"

#include "app/store/stored_codec.h"

#include <exception>

namespace hydrova::app {

PersistedState::PersistedState(RawStore& raw, std::string key, Feedback& feedback, Log& log)
    : raw_(raw), key_(std::move(key)), feedback_(feedback), log_(log) {}

std::optional<Value> PersistedState::load() {
  try {
    const std::optional<std::string> raw = raw_.get(key_);
    if (!raw || raw->empty()) return std::nullopt;
    Value state = Value::parse(decodeStored(*raw), nullptr, false);
    if (state.is_discarded() || !state.is_object()) {
      log_.line("store " + key_ + ": unreadable, defaults kept");
      return std::nullopt;
    }
    return state;
  } catch (const std::exception& error) {
    log_.line("store " + key_ + ": " + error.what());
    return std::nullopt;
  }
}

void PersistedState::save(const Value& state) {
  try {
    raw_.set(key_, encodeStored(state.dump()));
  } catch (const std::exception& error) {
    // The change stays in memory for this run; the user must learn it will not last.
    log_.line("store " + key_ + ": " + error.what());
    feedback_.showToast(Toast{std::string("保存缓存失败：") + error.what(), "none", 1500, false});
  }
}

}  // namespace hydrova::app
