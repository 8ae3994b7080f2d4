// Table values given as a range, such as "(120~130)" or "钢管（0.010~0.014）",
// reduced to one bound.
#pragma once

#include "core/record/record.h"

#include <string>

namespace hydrova {

// The first bracketed part (ASCII or full-width brackets) if there is one,
// else the whole text; of a range "a~b" its upper (or lower) bound, empty
// when that bound is blank; a text without "~" as it is.
std::string pickRangeBound(const Value& value, bool upper = true);

}  // namespace hydrova
