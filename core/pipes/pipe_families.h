// Pipe families: the sets of pipe materials that each group of calculators
// offers, by material id.
#pragma once

#include "core/record/record.h"

#include <string_view>

namespace hydrova {

// The family's records in table order. "Pipe_All" gives the table as it is;
// an unknown family gives an empty list. A table that is not a list or a
// family that is not text is logged and gives an empty list.
Value filterPipes(const Value& table, const Value& family);

// Whether the material id belongs to the family ("Pipe_All" holds every id).
bool pipeFamilyContains(std::string_view family, long long id);

}  // namespace hydrova
