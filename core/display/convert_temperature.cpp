#include "core/display/convert_temperature.h"

#include "core/display/text.h"
#include "core/formula/formula.h"

#include <string>

namespace hydrova {
namespace {

std::string celsiusToFahrenheit(const std::string& c) { return evalDecimal(c + "*1.8+32"); }
std::string celsiusToKelvin(const std::string& c) { return evalDecimal(c + "+273.15"); }

}  // namespace

Record convertTemperature(std::string_view unit, const Value& value) {
  const std::string lower = asciiLower(unit);
  const std::string v = valueText(value);
  Record temperature = Record::object();
  if (lower == "c") {
    temperature["S_C"] = v;
    temperature["S_F"] = celsiusToFahrenheit(v);
    temperature["S_K"] = celsiusToKelvin(v);
  } else if (lower == "f") {
    std::string c = evalDecimal("(" + v + "-32)/1.8");
    temperature["S_C"] = c;
    temperature["S_F"] = v;
    temperature["S_K"] = celsiusToKelvin(c);
  } else if (lower == "k") {
    std::string c = evalDecimal(v + "-273.15");
    temperature["S_C"] = c;
    temperature["S_F"] = celsiusToFahrenheit(c);
    temperature["S_K"] = v;
  }
  return temperature;
}

}  // namespace hydrova
