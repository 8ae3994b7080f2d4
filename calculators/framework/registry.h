// Every calculator the application offers, in catalog order. The catalog,
// the tool frame, `hydrova calc` and the test over all tools read it.
#pragma once

#include "calculators/framework/tool_definition.h"

#include <vector>

namespace hydrova::calc {

const std::vector<const ToolDefinition*>& registeredTools();
// Null for an id no calculator has.
const ToolDefinition* findTool(int id);

}  // namespace hydrova::calc
