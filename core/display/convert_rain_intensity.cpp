#include "core/display/convert_rain_intensity.h"

#include "core/display/text.h"
#include "core/formula/formula.h"

#include <string>

namespace hydrova {

// 1 mm of rain on a hectare is 10 m3, so 1 L/(s·ha) is 60/10000 mm/min.
// Each formula divides first and multiplies after: the order fixes where
// the rounding falls, so every tool gets the same digits for the same rain.
Record convertRainIntensity(std::string_view unit, const Value& value) {
  const std::string lower = asciiLower(unit);
  const std::string v = valueText(value);
  Record intensity = Record::object();
  if (lower == "l/s.ha") {
    intensity["S_lsha"] = v;
    intensity["S_mmmin"] = evalDecimal(v + "/10000*60");
    intensity["S_mmh"] = evalDecimal(v + "/10000*3600");
  } else if (lower == "mm/min") {
    intensity["S_lsha"] = evalDecimal(v + "/60*10000");
    intensity["S_mmmin"] = v;
    intensity["S_mmh"] = evalDecimal(v + "*60");
  } else if (lower == "mm/h") {
    intensity["S_lsha"] = evalDecimal(v + "/3600*10000");
    intensity["S_mmmin"] = evalDecimal(v + "/60");
    intensity["S_mmh"] = v;
  }
  return intensity;
}

}  // namespace hydrova
