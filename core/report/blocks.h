// Blocks of a report template: from an opening marker "<--X开始-->" to the
// nearest closing marker "<--X结束-->" after it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace hydrova::report {

// Replaces every complete block of `name`, markers included, by what
// `replace` makes of the text between its markers. Blocks are taken left to
// right without overlap; an opening marker with no closing one after it is
// left as it stands.
std::string replaceBlocks(std::string_view text, std::string_view name,
                          const std::function<std::string(std::string_view body)>& replace);

}  // namespace hydrova::report
