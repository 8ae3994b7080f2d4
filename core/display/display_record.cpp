#include "core/display/display_record.h"

#include "core/display/format_number.h"
#include "core/display/text.h"

#include <string>

namespace hydrova {
namespace {

const char* const kMainPressureUnitKey = "S_压力主单位";

Value emptyValueLike(const Value& value) {
  if (value.is_string()) return "";
  if (value.is_number()) return 0;
  if (value.is_boolean()) return false;
  return nullptr;
}

// The state field a display key is filled from, or null when there is none.
const Value* sourceFor(const Record& state, const std::string& key) {
  if (auto it = state.find(key); it != state.end()) return &*it;
  auto unit = state.find(kMainPressureUnitKey);
  if (unit == state.end()) return nullptr;
  std::string suffix = "_" + asciiLower(valueText(*unit));
  if (auto it = state.find(key + suffix); it != state.end()) return &*it;
  if (auto it = state.find(key + suffix + "m"); it != state.end()) return &*it;
  return nullptr;
}

}  // namespace

void clearResults(Record& record) {
  for (auto& field : record.items()) field.value() = emptyValueLike(field.value());
}

void fillDisplay(const Record& state, Record& display) {
  for (auto& field : display.items()) {
    if (const Value* source = sourceFor(state, field.key())) {
      field.value() = formatNumber(*source);
    }
  }
}

}  // namespace hydrova
