// Steps four and five of a report: every placeholder of a state field
// replaced by the field's value as the report shows it.
#pragma once

#include "core/record/record.h"

#include <string>
#include <string_view>

namespace hydrova::report {

// Fields whose key contains a fragment of `specialPlaces` (any letter case)
// are shown with that fragment's number of decimal places; the others with
// the display settings; booleans as 是 / 否; other text as it stands.
// Missing values, lists and records are not inserted, so their placeholders
// stay. The first field of the record to claim a name fills it.
std::string fillValues(std::string_view text, const Record& state, const Record& specialPlaces);

}  // namespace hydrova::report
