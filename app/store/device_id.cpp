#include "app/store/device_id.h"

#include <exception>

namespace hydrova::app {
namespace {

constexpr const char* kPlatformIdKey = "__DC_STAT_UUID";
constexpr const char* kGeneratedIdKey = "red_fox_jump";

std::string platformDeviceId(RawStore& raw, Platform& platform) {
  try {
    if (auto stored = raw.get(kPlatformIdKey); stored && !stored->empty()) return *stored;
    std::string made = std::to_string(platform.clock().wallMs()) +
                       std::to_string(platform.randomBelow(10'000'000));
    raw.set(kPlatformIdKey, made);
    return made;
  } catch (const std::exception& error) {
    platform.log().line(std::string("device id: platform store unavailable: ") + error.what());
    return {};
  }
}

}  // namespace

std::string resolveDeviceId(RawStore& raw, Cache& cache, Platform& platform) {
  if (std::string id = platformDeviceId(raw, platform); !id.empty()) return id;
  if (auto cached = cache.get(kGeneratedIdKey, false); cached && cached->is_string() &&
                                                       !cached->get<std::string>().empty()) {
    return cached->get<std::string>();
  }
  static constexpr char kAlphabet[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string id;
  for (int i = 0; i < 26; ++i) id += kAlphabet[platform.randomBelow(sizeof kAlphabet - 1)];
  cache.set(kGeneratedIdKey, id, Expiry::forever());
  return id;
}

}  // namespace hydrova::app
