// Settings synchronisation records, one per account.
#include "service/actions/actions.h"
#include "service/security/policy.h"
#include "service/service_state.h"

namespace hydrova::service {
namespace {

// The record of the settings Part: `userProfile` (the settings as JSON
// text), `modifyTime` (whole seconds, -1 for none) and `enableSync`. The
// service keeps it as sent, only refusing what is not of that shape.
std::optional<nlohmann::json> validRecord(const std::string& text) {
  if (text.size() > policy::kMaxSyncBytes) return std::nullopt;
  auto record = nlohmann::json::parse(text, nullptr, false);
  if (!record.is_object()) return std::nullopt;
  const auto profile = record.find("userProfile");
  if (profile == record.end()) return std::nullopt;
  if (profile->is_string()) {
    if (!nlohmann::json::parse(profile->get_ref<const std::string&>(), nullptr, false).is_object()) {
      return std::nullopt;
    }
  } else if (!profile->is_object()) {
    return std::nullopt;
  }
  const auto modifyTime = record.find("modifyTime");
  if (modifyTime != record.end() && !modifyTime->is_number()) return std::nullopt;
  const auto enableSync = record.find("enableSync");
  if (enableSync != record.end() && !enableSync->is_boolean() && !enableSync->is_number()) {
    return std::nullopt;
  }
  return nlohmann::json{{"userProfile", *profile},
                        {"modifyTime", modifyTime == record.end() ? nlohmann::json(-1) : *modifyTime},
                        {"enableSync", enableSync == record.end() ? nlohmann::json(false) : *enableSync}};
}

Answer getSyncData(ActionContext& context) {
  const auto stored = context.state.users.syncRecord(*context.userId);
  if (!stored) return Answer::success("云端暂无同步数据", nullptr);
  return Answer::success("获取同步数据成功", nlohmann::json::parse(*stored));
}

Answer setSyncData(ActionContext& context) {
  const auto record = validRecord(context.request.field("syncData"));
  if (!record) return Answer::refusal("同步数据格式不正确");
  context.state.users.setSyncRecord(*context.userId, record->dump());
  return Answer::success("配置已同步至云端");
}

}  // namespace

void addSyncActions(ActionTable& table) {
  table.emplace("getSyncData", ActionEntry{Access::user, getSyncData});
  table.emplace("setSyncData", ActionEntry{Access::user, setSyncData});
}

}  // namespace hydrova::service
