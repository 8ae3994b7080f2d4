#include "core/report/blocks.h"

#include "core/display/text.h"
#include "core/report/markers.h"

namespace hydrova::report {

std::string replaceBlocks(std::string_view text, std::string_view name,
                          const std::function<std::string(std::string_view body)>& replace) {
  // Searching a case-folded copy: ASCII folding keeps every byte in place.
  const std::string folded = asciiLower(text);
  const std::string start = asciiLower(blockStart(name));
  const std::string end = asciiLower(blockEnd(name));
  std::string result;
  std::size_t copied = 0;
  while (true) {
    std::size_t open = folded.find(start, copied);
    if (open == std::string::npos) break;
    std::size_t bodyAt = open + start.size();
    std::size_t close = folded.find(end, bodyAt);
    if (close == std::string::npos) break;
    result.append(text.substr(copied, open - copied));
    result.append(replace(text.substr(bodyAt, close - bodyAt)));
    copied = close + end.size();
  }
  result.append(text.substr(copied));
  return result;
}

}  // namespace hydrova::report
