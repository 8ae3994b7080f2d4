// Step three of a report: blocks kept or dropped by a choice made in the
// calculation.
#pragma once

#include "core/record/record.h"

#include <string>
#include <string_view>

namespace hydrova::report {

// For each (block, action) of `deletions`: "DeleteAll" removes every block
// of that name with its contents, "DeleteSignOnly" removes only its markers
// (both in any letter case); any other text leaves the block alone. An
// action that is not text raises.
std::string deleteBlocks(std::string_view text, const Record& deletions);

}  // namespace hydrova::report
