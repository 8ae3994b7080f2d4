// The user's open work order as "getGongDanData" describes it. The service
// is outside this program: items of an unexpected shape are read as empty
// members or skipped, never trusted to be complete.
#pragma once

#include "core/record/record.h"

#include <string>
#include <vector>

namespace hydrova::app::workorder {

inline constexpr int kStateWaiting = 1;   // "等待回复"
inline constexpr int kStateNewReply = 2;  // "有新消息"

struct WorkMessage {
  bool fromSupport = false;  // type "admin"
  std::string time;
  std::string content;       // line breaks restored
  bool hasAttachment = false;
};

struct OpenWorkOrder {
  std::string id;            // empty: none, or the service left it out
  std::string title;
  int state = kStateWaiting;
  std::string time;
  std::string type;
  std::vector<WorkMessage> messages;
};

// From `gd_info` and `gd_list` of the answer's data.
OpenWorkOrder readOpenWorkOrder(const Value& gdInfo, const Value& gdList);

}  // namespace hydrova::app::workorder
