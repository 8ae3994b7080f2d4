#include "calculators/framework/registry.h"

#include "calculators/tools.h"

namespace hydrova::calc {

const std::vector<const ToolDefinition*>& registeredTools() {
  static const std::vector<const ToolDefinition*> kTools = {&tool01001(), &tool01002(), &tool01003(), &tool01004(),
                                                            &tool02001(), &tool03001(), &tool03002()};
  return kTools;
}

const ToolDefinition* findTool(int id) {
  for (const auto* tool : registeredTools()) {
    if (tool->id == id) return tool;
  }
  return nullptr;
}

}  // namespace hydrova::calc
