// Release notes ("getWhatsNew") and the update offer ("checkUpdate").
#include "service/actions/actions.h"
#include "service/service_state.h"

namespace hydrova::service {
namespace {

// The notes of the release the app runs: published with that release, or
// else the ones shipped with the service.
Answer getWhatsNew(ActionContext& context) {
  auto& state = context.state;
  const auto release = state.releases.find(state.options.clientVersion);
  const std::string notes = release && !release->notes.empty() ? release->notes : state.whatsNew;
  if (notes.empty()) return Answer::refusal("暂无更新说明");
  return Answer::success("", {{"whatsNew", notes}});
}

// The app does not say which version it runs, so an offer is the newest
// release that is newer than the version installs ship with.
Answer checkUpdate(ActionContext& context) {
  auto& state = context.state;
  const auto newest = state.releases.newest();
  if (!newest || compareVersions(newest->version, state.options.clientVersion).value_or(0) <= 0) {
    return Answer::success("当前已是最新版本");
  }
  return Answer::success("发现新版本 " + newest->version, {{"ver4update", newest->version},
                                                           {"ver4show", newest->version},
                                                           {"memo", newest->notes}});
}

}  // namespace

void addReleaseActions(ActionTable& table) {
  table.emplace("getWhatsNew", ActionEntry{Access::session, getWhatsNew});
  table.emplace("checkUpdate", ActionEntry{Access::session, checkUpdate});
}

}  // namespace hydrova::service
