#include "app/workorder/open_work_order.h"

#include "app/workorder/work_order_text.h"

#include <charconv>

namespace hydrova::app::workorder {
namespace {

// An item as text: text itself, a number written out, anything else empty.
std::string textAt(const Value& list, std::size_t index) {
  if (!list.is_array() || index >= list.size()) return {};
  const Value& item = list[index];
  if (item.is_string()) return item.get<std::string>();
  if (item.is_number_integer()) return std::to_string(item.get<long long>());
  if (item.is_number()) return item.dump();
  return {};
}

int stateAt(const Value& list, std::size_t index) {
  const std::string text = textAt(list, index);
  int state = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), state);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return kStateWaiting;
  return state;
}

bool flagAt(const Value& list, std::size_t index) {
  if (!list.is_array() || index >= list.size()) return false;
  const Value& item = list[index];
  if (item.is_boolean()) return item.get<bool>();
  return textAt(list, index) == "1";
}

}  // namespace

OpenWorkOrder readOpenWorkOrder(const Value& gdInfo, const Value& gdList) {
  OpenWorkOrder order;
  order.id = textAt(gdInfo, 0);
  order.title = textAt(gdInfo, 1);
  order.state = stateAt(gdInfo, 2);
  order.time = textAt(gdInfo, 3);
  order.type = textAt(gdInfo, 4);
  if (!gdList.is_array()) return order;
  for (const Value& item : gdList) {
    if (!item.is_array() || item.empty()) continue;
    order.messages.push_back(WorkMessage{textAt(item, 0) == "admin", textAt(item, 1),
                                         decodeContent(textAt(item, 2)), flagAt(item, 3)});
  }
  return order;
}

}  // namespace hydrova::app::workorder
