// Step six of a report: the list of every state field, for users who want
// to check a report against the raw values.
#pragma once

#include "core/record/record.h"

#include <string>

namespace hydrova::report {

// A line break, the title line, a line break, then one line per field in
// record order: "<" name ">=" raw value, unformatted.
std::string allFieldsAppendix(const Record& state);

}  // namespace hydrova::report
