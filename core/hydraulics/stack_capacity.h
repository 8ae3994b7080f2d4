// Discharge capacity of a drainage stack by its venting arrangement.
#pragma once

#include "core/record/record.h"

namespace hydrova {

// stackType: a value of stackTypeOptions(); flow: the design flow in L/s;
// symbol: the size symbol of the chosen pipe ("DN" picks the nominal-bore
// size, any other symbol the outside-diameter one). Gives error "" with
// S_立管排水能力_ls and S_立管管径_mm of the smallest stack that carries
// the flow, else the error alone.
Record stackCapacity(int stackType, const Value& flow, const Value& symbol);

}  // namespace hydrova
