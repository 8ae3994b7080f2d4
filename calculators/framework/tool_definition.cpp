#include "calculators/framework/tool_definition.h"

#include <cstdio>

namespace hydrova::calc {

std::string ToolDefinition::paddedId() const {
  char text[16];
  std::snprintf(text, sizeof text, "%05d", id);
  return text;
}

std::function<CalcBookOptions(const Calculator&)> reportWithPlaces(Record placesByKeyFragment) {
  return [places = std::move(placesByKeyFragment)](const Calculator&) {
    CalcBookOptions options;
    options.optSpecial = places;
    return options;
  };
}

}  // namespace hydrova::calc
