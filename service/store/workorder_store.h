// Work orders (support tickets) and their messages. Every user-side call
// names the user, and only that user's orders are ever touched.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "service/store/database.h"

namespace hydrova::service {

struct WorkOrder {
  std::int64_t id = 0;
  std::int64_t userId = 0;
  std::string title;
  std::string type;
  int state = 1;  // 1 waiting for support, 2 support has replied
  bool replyUnread = false;
  std::int64_t created = 0;
  std::optional<std::int64_t> closed;
};

struct WorkMessage {
  std::string author;  // "user" or "admin"
  std::int64_t created = 0;
  std::string content;
  std::optional<std::string> attachment;  // file name under the uploads folder
};

class WorkOrderStore {
 public:
  explicit WorkOrderStore(Database& db) : db_(db) {}

  std::optional<WorkOrder> openOrderOf(std::int64_t userId);
  std::vector<WorkMessage> messages(std::int64_t orderId);

  // Nothing when the user already has an open work order.
  std::optional<std::int64_t> create(std::int64_t userId, const std::string& title,
                                     const std::string& type, const WorkMessage& first);
  // False unless the order is the user's and still open.
  bool addUserReply(std::int64_t userId, std::int64_t orderId, const WorkMessage& message);
  bool close(std::int64_t userId, std::int64_t orderId, std::int64_t now);

  bool hasUnreadReply(std::int64_t userId);
  void markRepliesRead(std::int64_t orderId);

  // Support desk.
  std::optional<WorkOrder> byId(std::int64_t orderId);
  std::vector<WorkOrder> list(bool includeClosed);
  bool addAdminReply(std::int64_t orderId, const WorkMessage& message);

 private:
  void insertMessage(std::int64_t orderId, const WorkMessage& message);
  Database& db_;
};

}  // namespace hydrova::service
