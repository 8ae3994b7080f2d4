#include "app/reference/fetch_reference_data.h"

#include <memory>

namespace hydrova::app {
namespace {

constexpr int kSignInDelayMs = 2000;
constexpr int kFailureToastMs = 3000;

Toast plainToast(std::string title, int durationMs = 1500) {
  return Toast{std::move(title), "none", durationMs, false};
}

std::string paramText(const ReferenceItems& items) {
  Value list = Value::array();
  for (const auto& item : items) list.push_back(Value{{"type", item.type}, {"param", item.param}});
  return list.dump();
}

void takeAnswer(ReferenceServices& services, const Value& answer, Record result,
                const std::function<void(Record)>& onData) {
  const auto msg = answer.find("msg");
  const auto code = answer.find("code");
  if (msg == answer.end() || !msg->is_string()) {
    services.feedback.showToast(plainToast("网络数据缺少msg字段！"));
    return;
  }
  if (code == answer.end() || !code->is_number()) {
    services.feedback.showToast(plainToast("网络数据缺少code字段！"));
    return;
  }
  const std::string message = msg->get<std::string>();
  if (*code == 0) {
    if (const auto data = answer.find("data"); data != answer.end() && data->is_object()) {
      for (const auto& [key, value] : data->items()) {
        result[key] = value;
        services.cache.set(key, value);
      }
    }
    onData(std::move(result));
  } else if (*code == 1) {
    services.feedback.showToast(plainToast(message));
  } else if (*code == kCodeSessionInvalid) {
    services.feedback.showToast(plainToast(message));
    if (services.signInRequired) services.loop.setTimeout(kSignInDelayMs, services.signInRequired);
  }
}

}  // namespace

void fetchReferenceData(ReferenceServices& services, int toolId, const ReferenceItems& items,
                        std::function<void(Record)> onData) {
  Record result = Record::object();
  ReferenceItems missing = items;
  // From the last to the first, so taking one out never moves those still to look at.
  for (auto i = missing.size(); i-- > 0;) {
    if (auto cached = services.cache.get(missing[i].key())) {
      result[missing[i].key()] = std::move(*cached);
      missing.erase(missing.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  if (missing.empty()) {
    onData(std::move(result));
    return;
  }

  GatewayOptions options;
  options.data = {{"act", "getWebData"}, {"paramstr", paramText(missing)}, {"toolid", std::to_string(toolId)}};
  options.loading = Toast{"加载中...", "loading", 0, true};
  options.showToasts = true;
  // The service hands reference data only to a known session.
  services.gateway.ensureSessionId([&services, options = std::move(options), result = std::move(result),
                                    onData = std::move(onData)]() mutable {
    services.gateway.request(std::move(options), [&services, result = std::move(result),
                                                  onData = std::move(onData)](GatewayResult answer) mutable {
      if (!answer.ok()) {
        services.log.line("getWebData: " + answer.error);
        services.feedback.showToast(plainToast(answer.error, kFailureToastMs));
        return;
      }
      takeAnswer(services, *answer.answer, std::move(result), onData);
    });
  });
}

}  // namespace hydrova::app
