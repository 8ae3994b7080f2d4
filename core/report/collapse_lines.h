// Step seven of a report: templates leave runs of equal lines (mostly blank
// ones) where blocks were removed; each run is cut to its first line.
#pragma once

#include <string>
#include <string_view>

namespace hydrova::report {

// Splits at line feeds (dropping a carriage return before one), keeps the
// first line and each later line that differs, once trimmed, from the last
// kept line, and ends every kept line with a line feed.
std::string collapseRepeatedLines(std::string_view text);

}  // namespace hydrova::report
