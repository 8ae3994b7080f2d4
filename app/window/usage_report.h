// Which tools were really used: a tool counts once it has stayed current for
// six seconds; the ids are sent in batches every minute, when the page is
// hidden and when it closes.
#pragma once

#include "app/gateway/gateway_client.h"
#include "app/runtime/event_loop.h"

#include <functional>
#include <vector>

namespace hydrova::app {

inline constexpr int kToolUsedAfterMs = 6000;
inline constexpr int kUsageReportPeriodMs = 60000;

class UsageReport {
 public:
  UsageReport(EventLoop& loop, GatewayClient& gateway, Log& log);
  ~UsageReport();
  UsageReport(const UsageReport&) = delete;
  UsageReport& operator=(const UsageReport&) = delete;

  void start();
  // The current tool changed; it counts if the work area still shows six
  // seconds later. A later change within the six seconds cancels this one.
  void currentChanged(int toolId, std::function<bool()> workAreaShown);
  // Sends the pending ids unless there are none or a report is under way.
  void send();
  void stop();

  const std::vector<int>& pending() const { return pending_; }

 private:
  EventLoop& loop_;
  GatewayClient& gateway_;
  Log& log_;
  std::vector<int> pending_;
  bool sending_ = false;
  EventLoop::TimerId period_ = 0;
  EventLoop::TimerId usedTimer_ = 0;
  std::shared_ptr<UsageReport*> self_;
};

}  // namespace hydrova::app
