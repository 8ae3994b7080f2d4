#include "app/store/cache.h"

#include "app/store/stored_codec.h"

#include <algorithm>
#include <cctype>
#include <exception>

namespace hydrova::app {

std::optional<Expiry> Expiry::fromText(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower == "forever") return forever();
  return std::nullopt;
}

std::string cacheKeyText(const Value& key) {
  return key.is_string() ? key.get<std::string>() : valueText(key);
}

Cache::Cache(RawStore& raw, Clock& clock, Feedback& feedback, Log& log)
    : raw_(raw), clock_(clock), feedback_(feedback), log_(log) {}

std::int64_t Cache::nowSeconds() const {
  const std::int64_t ms = clock_.wallMs();
  return ms >= 0 ? ms / 1000 : (ms - 999) / 1000;  // rounded down, also before 1970
}

void Cache::toast(const std::string& prefix, const std::string& message) {
  feedback_.showToast(Toast{prefix + message, "none", 1500, false});
}

void Cache::set(const Value& key, const Value& value, Expiry expiry) {
  try {
    Value record = Value::object();
    record["data"] = value;
    record["ver"] = kStoreFormatVersion;
    record["exp"] = nowSeconds() + expiry.inSeconds();
    raw_.set(encodeStored(cacheKeyText(key)), encodeStored(record.dump()));
  } catch (const std::exception& error) {
    toast("保存缓存失败：", error.what());
  }
}

std::optional<Value> Cache::get(const Value& key, bool checkExpiry) {
  std::optional<std::string> raw;
  try {
    raw = raw_.get(encodeStored(cacheKeyText(key)));
  } catch (const std::exception& error) {
    toast("读取缓存失败：", error.what());
    return std::nullopt;
  }
  if (!raw || raw->empty()) return std::nullopt;

  // A value damaged outside the program is no use to anyone: drop it, so it
  // is not decoded again at every read.
  Value record = Value::parse(decodeStored(*raw), nullptr, false);
  if (record.is_discarded() || !record.is_object()) {
    log_.line("cache: unreadable entry removed");
    remove(key);
    return std::nullopt;
  }
  const auto version = record.find("ver");
  if (version == record.end() || !version->is_number() || *version != kStoreFormatVersion) {
    remove(key);
    return std::nullopt;
  }
  if (checkExpiry) {
    try {
      const auto expires = record.find("exp");
      if (expires == record.end() || !expires->is_number() ||
          static_cast<double>(nowSeconds()) > expires->get<double>()) {
        raw_.remove(encodeStored(cacheKeyText(key)));
        return std::nullopt;
      }
    } catch (const std::exception& error) {
      log_.line(std::string("cache: expiry check failed: ") + error.what());
      toast("检查缓存过期出错：", error.what());
      return std::nullopt;
    }
  }
  const auto data = record.find("data");
  if (data == record.end()) return std::nullopt;
  return *data;
}

void Cache::remove(const Value& key) {
  try {
    raw_.remove(encodeStored(cacheKeyText(key)));
  } catch (const std::exception& error) {
    toast("移除缓存失败：", error.what());
  }
}

}  // namespace hydrova::app
