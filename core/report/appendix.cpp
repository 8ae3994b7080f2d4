#include "core/report/appendix.h"

#include "core/report/markers.h"

namespace hydrova::report {
namespace {

// Values as stored: decimal text and numbers as they are, null written out
// so an empty field and a missing one can be told apart.
std::string rawText(const Value& value) {
  if (value.is_null()) return "null";
  if (value.is_array() || value.is_object()) return value.dump();
  return valueText(value);
}

}  // namespace

std::string allFieldsAppendix(const Record& state) {
  std::string appendix = "\n==========所有数据列表==========\n";
  for (const auto& [key, value] : state.items()) {
    appendix += "\n<";
    appendix += withoutTypePrefix(key);
    appendix += ">=";
    appendix += rawText(value);
  }
  return appendix;
}

}  // namespace hydrova::report
