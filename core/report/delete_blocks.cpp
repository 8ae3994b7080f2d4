#include "core/report/delete_blocks.h"

#include "core/display/text.h"
#include "core/report/blocks.h"
#include "core/report/markers.h"

#include <stdexcept>
#include <string>

namespace hydrova::report {

std::string deleteBlocks(std::string_view text, const Record& deletions) {
  std::string result(text);
  for (const auto& [block, action] : deletions.items()) {
    if (!action.is_string()) {
      throw std::invalid_argument("计算书删除方式必须是文本：" + block + "=" + action.dump());
    }
    const std::string how = asciiLower(action.get_ref<const std::string&>());
    if (how == "deleteall") {
      result = replaceBlocks(result, block, [](std::string_view) { return std::string(); });
    } else if (how == "deletesignonly") {
      result = replaceAllIgnoringCase(result, blockStart(block), "");
      result = replaceAllIgnoringCase(result, blockEnd(block), "");
    }
  }
  return result;
}

}  // namespace hydrova::report
