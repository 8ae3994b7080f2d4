// One entry of a drop-down list: the value a calculator stores and the text
// the user sees.
#pragma once

#include "core/record/record.h"

#include <string>

namespace hydrova {

struct Option {
  Value value;
  std::string text;

  bool operator==(const Option&) const = default;
};

}  // namespace hydrova
