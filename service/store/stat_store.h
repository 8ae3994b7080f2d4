// Usage statistics: how often each tool was used, per UTC day.
#pragma once

#include <cstdint>
#include <vector>

#include "service/store/database.h"

namespace hydrova::service {

class StatStore {
 public:
  explicit StatStore(Database& db) : db_(db) {}
  void record(const std::vector<int>& toolIds, std::int64_t now);
  std::int64_t count(int toolId);

 private:
  Database& db_;
};

}  // namespace hydrova::service
