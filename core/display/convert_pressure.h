// A pressure in one unit, converted to every pressure unit the tools use.
#pragma once

#include "core/record/record.h"

#include <optional>
#include <string_view>

namespace hydrova {

// Unit "MPa", "KPa", "Pa", "mH2O", "mmH2O", "kgf/cm2", "bar" or "PSI" in
// any letter case. The result has S_mpa, S_mh2o, S_mmh2o, S_kpa, S_pa,
// S_kgfcm2, S_bar and S_psi as decimal text, the input's own unit keeping
// the value as given. The water-column, kgf/cm2 and psi factors are the
// user's settings, written into the formulas as they stand. An unknown unit
// or a failed evaluation (such as an empty factor) gives nothing, with a
// diagnostic line.
std::optional<Record> convertPressure(std::string_view unit, const Value& value);

}  // namespace hydrova
