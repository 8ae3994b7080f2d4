// Step two of a report: blocks written once per row of a row table.
#pragma once

#include "core/record/record.h"

#include <string>
#include <string_view>

namespace hydrova::report {

// For each (block, count) of `repeats`, every block of that name becomes
// `count` copies of its body, the row marker "<--*-->" and each "*" just
// before a marker's "-->" replaced by the row number. A body written as a
// sum row by row loses the operator left after its last row. A count must
// be a whole number, 0 or more (as number or text); another raises.
std::string repeatBlocks(std::string_view text, const Record& repeats);

}  // namespace hydrova::report
