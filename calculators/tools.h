// The definition of each calculator, one function per tool file.
#pragma once

#include "calculators/framework/tool_definition.h"

namespace hydrova::calc {

const ToolDefinition& tool01001();

}  // namespace hydrova::calc
