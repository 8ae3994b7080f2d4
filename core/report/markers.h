// The markers of a report template: "<--" name "-->", names compared
// without regard to letter case.
#pragma once

#include <string>
#include <string_view>

namespace hydrova::report {

inline constexpr std::string_view kMarkerOpen = "<--";
inline constexpr std::string_view kMarkerClose = "-->";

std::string marker(std::string_view name);
std::string blockStart(std::string_view block);  // "<--X开始-->"
std::string blockEnd(std::string_view block);    // "<--X结束-->"

// Every occurrence of `needle` (any letter case) replaced by `replacement`.
std::string replaceAllIgnoringCase(std::string_view text, std::string_view needle,
                                   std::string_view replacement);

// A state key's name in the template: the key without its two-character
// type prefix ("S_", "I_", "B_").
std::string_view withoutTypePrefix(std::string_view key);

}  // namespace hydrova::report
