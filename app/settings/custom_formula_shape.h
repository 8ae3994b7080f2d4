// What a synchronised list of the user's own storm-intensity formulas must
// look like before it is stored: its numbers end up in formula text.
#pragma once

#include "core/record/record.h"

namespace hydrova::app {

inline constexpr std::size_t kMaxCustomFormulas = 1000;

// [[row, ...]] where each row is [sequence 1.., type flags, A1, C or null,
// A1C or null, b, n, label, null, null, null]; style one keeps C and no A1C,
// style two the reverse; the numbers are plain non-negative decimals.
bool isCustomFormulaList(const Value& value);

}  // namespace hydrova::app
