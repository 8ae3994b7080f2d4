// The drop-down lists that go with the shared hydraulic routines.
#pragma once

#include "core/pipes/option.h"

#include <vector>

namespace hydrova {

// Pressure-pipe system types (101 … 115), the codes of the economic-velocity rules.
const std::vector<Option>& systemTypeOptions();
// Only the domestic cold and hot water types, for the design-flow calculators.
const std::vector<Option>& domesticSystemTypeOptions();
// Gravity drainage pipes (201 … 204), also economic-velocity codes.
const std::vector<Option>& gravityDrainageTypeOptions();
// Drainage stack venting arrangements (1 … 19), the types of stackCapacity.
const std::vector<Option>& stackTypeOptions();
// Building types (1 … 10) of the simultaneous-percentage tables ("FPlace" + value).
const std::vector<Option>& buildingTypeOptions();

}  // namespace hydrova
