// Economic-velocity rules by system type: the velocity band a pipe of a
// given size should run in, and the choice of the smallest size that keeps
// to it.
#pragma once

#include "core/record/record.h"

namespace hydrova {

// symbol: the size symbol ("DN", or an outside-diameter series such as
// "De", whose sizes are first turned into the nominal bore); size: the size
// text; systemType: a value of systemTypeOptions() or
// gravityDrainageTypeOptions(); velocity in m/s. Gives S_SpeedRule (the
// rule's text, empty for an unknown type) and B_IsGoodSpeed. A velocity
// that is not a decimal number raises DecimalError.
Record checkEconomicVelocity(const Value& symbol, const Value& size, int systemType, const Value& velocity);

// The first size of the pipe record whose velocity at the flow (m3/s) keeps
// to the rule: error "" with S_最优管径_mm and S_最优流速_ms, else error
// "请选择有更大管径的管材" or the failure's message.
Record selectPipeByVelocity(const Value& pipe, int systemType, const Value& flow, bool useInner = true);

}  // namespace hydrova
