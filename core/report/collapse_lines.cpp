#include "core/report/collapse_lines.h"

#include "core/display/text.h"

namespace hydrova::report {
namespace {

std::string_view withoutCarriageReturn(std::string_view line) {
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

}  // namespace

std::string collapseRepeatedLines(std::string_view text) {
  std::string result;
  std::string_view lastKept;
  bool first = true;
  std::size_t start = 0;
  while (true) {
    const std::size_t feed = text.find('\n', start);
    const bool lastLine = feed == std::string_view::npos;
    std::string_view line = text.substr(start, lastLine ? std::string_view::npos : feed - start);
    if (!lastLine) line = withoutCarriageReturn(line);
    if (first || trimText(line) != trimText(lastKept)) {
      result.append(line);
      result.push_back('\n');
      lastKept = line;
      first = false;
    }
    if (lastLine) break;
    start = feed + 1;
  }
  return result;
}

}  // namespace hydrova::report
