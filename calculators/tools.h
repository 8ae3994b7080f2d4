// The definition of each calculator, one function per tool file.
#pragma once

#include "calculators/framework/tool_definition.h"

namespace hydrova::calc {

const ToolDefinition& tool01001();
const ToolDefinition& tool01002();
const ToolDefinition& tool01003();
const ToolDefinition& tool01004();
const ToolDefinition& tool02001();
const ToolDefinition& tool03001();
const ToolDefinition& tool03002();

}  // namespace hydrova::calc
