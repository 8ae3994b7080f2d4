// "postStatEvent": counts of tool use.
#include <charconv>

#include "service/actions/actions.h"
#include "service/security/policy.h"
#include "service/service_state.h"

namespace hydrova::service {
namespace {

// "1001,2003": tool ids (and shortcut ids below 100) joined by commas.
std::optional<std::vector<int>> toolIds(const std::string& text) {
  std::vector<int> ids;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(',', start), text.size());
    int id = 0;
    const auto [rest, error] = std::from_chars(text.data() + start, text.data() + end, id);
    if (error != std::errc() || rest != text.data() + end || id < 1 || id > 99999) {
      return std::nullopt;
    }
    ids.push_back(id);
    if (ids.size() > policy::kMaxStatIds) return std::nullopt;
    start = end + 1;
  }
  return ids;
}

Answer postStatEvent(ActionContext& context) {
  const auto ids = toolIds(context.request.field("statToolIds"));
  if (!ids) return Answer::refusal("统计数据格式不正确");
  context.state.stats.record(*ids, context.state.now());
  return Answer::success("");
}

}  // namespace

void addStatActions(ActionTable& table) {
  table.emplace("postStatEvent", ActionEntry{Access::session, postStatEvent});
}

}  // namespace hydrova::service
