// The values bound to names in a formula, as the evaluator reads them.
#pragma once

#include "core/formula/formula.h"

#include <functional>
#include <map>
#include <string>

namespace hydrova::formula {

using NormalisedBindings = std::map<std::string, std::string, std::less<>>;

// Each value as text, a missing (null) or empty one as "0", and every ","
// removed, since values typed by users may carry thousands separators.
NormalisedBindings normaliseBindings(const Bindings* bindings);

}  // namespace hydrova::formula
