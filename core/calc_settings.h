// The user settings the calculation core reads. The application's settings
// store pushes them here whenever they change; until then the defaults hold.
// The core reads them afresh at every evaluation and display.
#pragma once

#include "core/record/record.h"

#include <string>

namespace hydrova {

struct CalcSettings {
  // Kept as stored values: the formula engine itself refuses bad ones.
  Value decimalPrecision = 20;
  Value decimalRounding = 4;
  int decimalPlaces = 2;
  int significantDigits = 2;
  bool keepTrailingZeros = true;
  std::string mpa2Shuizhu = "101.972";
  std::string mpa2Kgfcm2 = "10.1971621";
  std::string mpa2PSI = "145.0377439";
  std::string pressureMainUnit = "MPa";
};

const CalcSettings& calcSettings();
void setCalcSettings(const CalcSettings& settings);

}  // namespace hydrova
