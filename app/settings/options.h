// The user's settings, in their declared order, with their defaults.
#pragma once

#include "core/record/record.h"

#include <string>
#include <string_view>

namespace hydrova::app {

struct Options {
  int decimalPrecision = 20;
  int decimalRounding = 4;
  int significantDigits = 2;
  int decimalPlaces = 2;
  bool keepTrailingZeros = true;
  // Texts, because calculators write them into formula text as they stand.
  std::string mpa2Shuizhu = "101.972";
  std::string mpa2PSI = "145.0377439";
  std::string mpa2Kgfcm2 = "10.1971621";
  std::string const_g_ms2 = "9.80665";
  std::string const_P0_KPa = "101.325";
  std::string pressureMainUnit = "MPa";
  bool showAllVariant = false;
  bool enableSync = false;
  bool autoRestoreFormSize = false;
  bool autoUpdate = true;
  int autoUpdateInterval = 7;
  int maxActiveToolCount = 9;
  bool disableSwipe = false;

  bool operator==(const Options&) const = default;
};

// Every field, in order, as a JSON object.
Value optionsToJson(const Options& options);

// Whether `value` is acceptable for the field `name`; false for unknown names.
bool isValidOptionValue(std::string_view name, const Value& value);
bool isOptionField(std::string_view name);

// Sets one field from a value that passed isValidOptionValue.
void assignOption(Options& options, std::string_view name, const Value& value);

// Bounds of the whole-number fields. Precision stops at 1000 digits, where a
// formula with a square root still evaluates in well under a second.
inline constexpr int kMaxDecimalPrecision = 1000;
inline constexpr int kMaxShownDigits = 9;
inline constexpr int kMaxRoundingMode = 8;

}  // namespace hydrova::app
