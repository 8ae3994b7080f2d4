// The unit drop-downs the calculators share, as (value, text) pairs.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace hydrova {

using OptionPair = std::pair<std::string, std::string>;  // stored value, shown text

const std::vector<OptionPair>& flowUnits();
// Also the choices of the main pressure unit setting.
const std::vector<OptionPair>& pressureUnits();
const std::vector<OptionPair>& temperatureUnits();

}  // namespace hydrova
