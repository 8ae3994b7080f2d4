#include "app/window/usage_report.h"

#include <memory>

namespace hydrova::app {

UsageReport::UsageReport(EventLoop& loop, GatewayClient& gateway, Log& log)
    : loop_(loop), gateway_(gateway), log_(log), self_(std::make_shared<UsageReport*>(this)) {}

UsageReport::~UsageReport() { stop(); }

void UsageReport::start() {
  if (period_ == 0) period_ = loop_.setInterval(kUsageReportPeriodMs, [this] { send(); });
}

void UsageReport::stop() {
  if (period_ != 0) loop_.cancel(period_);
  if (usedTimer_ != 0) loop_.cancel(usedTimer_);
  period_ = usedTimer_ = 0;
}

void UsageReport::currentChanged(int toolId, std::function<bool()> workAreaShown) {
  if (usedTimer_ != 0) loop_.cancel(usedTimer_);
  usedTimer_ = loop_.setTimeout(kToolUsedAfterMs, [this, toolId, workAreaShown = std::move(workAreaShown)] {
    usedTimer_ = 0;
    if (workAreaShown()) pending_.push_back(toolId);
  });
}

void UsageReport::send() {
  if (pending_.empty() || sending_) return;
  sending_ = true;
  const std::size_t count = pending_.size();
  std::string ids;
  for (std::size_t i = 0; i < count; ++i) ids += (i ? "," : "") + std::to_string(pending_[i]);
  std::weak_ptr<UsageReport*> alive = self_;
  gateway_.ensureSessionId([this, alive, ids, count] {
    if (alive.expired()) return;
    GatewayOptions options;
    options.data = {{"act", "postStatEvent"}, {"statToolIds", ids}};
    gateway_.request(std::move(options), [alive, count](GatewayResult result) {
      const auto self = alive.lock();
      if (!self) return;
      UsageReport& report = **self;
      report.sending_ = false;
      const bool sent = result.ok() && result.answer->value("code", -1) == 0;
      if (!sent) {
        report.log_.line("postStatEvent failed: " +
                         (result.ok() ? result.answer->value("msg", std::string()) : result.error));
        return;
      }
      // Ids added while the report was under way wait for the next one.
      report.pending_.erase(report.pending_.begin(), report.pending_.begin() + static_cast<std::ptrdiff_t>(count));
    });
  });
}

}  // namespace hydrova::app
