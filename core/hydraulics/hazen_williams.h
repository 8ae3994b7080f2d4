// Friction loss of a full pressure pipe by the Hazen-Williams formula.
#pragma once

#include "core/record/record.h"

#include <optional>

namespace hydrova {

// C: Hazen-Williams coefficient; flow in m3/s; sizes in mm; length in m;
// localLossPercent: local losses as a percentage of the friction loss.
// The diameter is the inner diameter when useInner is set, else the
// nominal size. Gives S_实际计算管径_mm, S_平均流速_ms,
// S_单位长度水头损失_mpam, S_沿程水头损失_mpa, S_局部水头损失_mpa and
// S_全部水头损失_mpa, or nothing when a step fails (the failure is logged).
std::optional<Record> hazenWilliamsLoss(const Value& c, const Value& flow, const Value& nominalSize,
                                        const Value& innerDiameter, const Value& length,
                                        const Value& localLossPercent, bool useInner);

}  // namespace hydrova
