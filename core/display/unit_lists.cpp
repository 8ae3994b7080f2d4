#include "core/display/unit_lists.h"

namespace hydrova {

const std::vector<OptionPair>& flowUnits() {
  static const std::vector<OptionPair> units = {
      {"L/s", "L/s"}, {"m3/h", "m3/h"}, {"m3/s", "m3/s"}, {"L/min", "L/min"}};
  return units;
}

const std::vector<OptionPair>& pressureUnits() {
  static const std::vector<OptionPair> units = {{"MPa", "MPa"}, {"KPa", "KPa"}, {"mH2O", "mH2O"}};
  return units;
}

const std::vector<OptionPair>& temperatureUnits() {
  static const std::vector<OptionPair> units = {{"C", "℃"}, {"F", "℉"}, {"K", "K"}};
  return units;
}

}  // namespace hydrova
