// The display record: the formatted texts of a calculator's result fields.
#pragma once

#include "core/record/record.h"

namespace hydrova {

// Resets every field to the empty value of its kind: "" for text, 0 for a
// number, false for a boolean, null for anything else.
void clearResults(Record& record);

// Fills each display key from the state field of the same key or, for a
// pressure shown in the main unit (S_压力主单位), from the key with that
// unit's suffix ("_kpa") or its per-metre suffix ("_kpam"). Keys with no
// matching state field keep their text.
void fillDisplay(const Record& state, Record& display);

}  // namespace hydrova
