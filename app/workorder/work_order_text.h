// The texts of work orders as the service stores them: contents keep their
// line breaks as "<BR>", and every run of blanks is sent as one space.
#pragma once

#include "core/record/record.h"

#include <string>
#include <string_view>
#include <vector>

namespace hydrova::app::workorder {

// Line breaks become "<BR>", then every run of white space one space.
std::string encodeContent(std::string_view text);
// Line breaks and runs of white space become one space.
std::string encodeTitle(std::string_view text);
// "<BR>" back into line breaks; the rest stays as it is, plain text.
std::string decodeContent(std::string_view text);

// The offered types from `gd_types` ("a|b|c"); blank items are dropped and
// anything but text gives no types.
std::vector<std::string> splitTypes(const Value& gdTypes);

}  // namespace hydrova::app::workorder
