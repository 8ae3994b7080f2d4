#include "calculators/framework/tool_definition.h"

#include <cstdio>

namespace hydrova::calc {

std::string ToolDefinition::paddedId() const {
  char text[16];
  std::snprintf(text, sizeof text, "%05d", id);
  return text;
}

}  // namespace hydrova::calc
