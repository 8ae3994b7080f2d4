// The persistent key-value store of text everything else is kept in.
#pragma once

#include <optional>
#include <string>

namespace hydrova::app {

class RawStore {
 public:
  virtual ~RawStore() = default;
  // Each call returns only once the change is durable; failures throw
  // std::runtime_error with a message fit to show.
  virtual std::optional<std::string> get(const std::string& key) = 0;
  virtual void set(const std::string& key, const std::string& value) = 0;
  virtual void remove(const std::string& key) = 0;
};

}  // namespace hydrova::app
