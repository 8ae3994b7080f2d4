// Diagnostic lines for the developer console. Callers write the action and
// the outcome only: never tokens, passwords, codes or session ids.
#pragma once

#include <string_view>

namespace hydrova::app {

class Log {
 public:
  virtual ~Log() = default;
  virtual void line(std::string_view text) = 0;
};

}  // namespace hydrova::app
