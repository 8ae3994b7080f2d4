#include "app/settings/options.h"

#include "app/settings/plain_decimal.h"

#include <array>
#include <climits>
#include <cmath>
#include <optional>
#include <type_traits>
#include <variant>

namespace hydrova::app {
namespace {

enum class Kind { WholeNumber, Flag, PositiveDecimal, PressureUnit };

struct Field {
  std::string_view name;
  Kind kind;
  std::variant<int Options::*, bool Options::*, std::string Options::*> member;
  long long min = 0;
  long long max = 0;
};

const std::array<Field, 18> kFields{{
    {"decimalPrecision", Kind::WholeNumber, &Options::decimalPrecision, 1, kMaxDecimalPrecision},
    {"decimalRounding", Kind::WholeNumber, &Options::decimalRounding, 0, kMaxRoundingMode},
    {"significantDigits", Kind::WholeNumber, &Options::significantDigits, 0, kMaxShownDigits},
    {"decimalPlaces", Kind::WholeNumber, &Options::decimalPlaces, 0, kMaxShownDigits},
    {"keepTrailingZeros", Kind::Flag, &Options::keepTrailingZeros},
    {"mpa2Shuizhu", Kind::PositiveDecimal, &Options::mpa2Shuizhu},
    {"mpa2PSI", Kind::PositiveDecimal, &Options::mpa2PSI},
    {"mpa2Kgfcm2", Kind::PositiveDecimal, &Options::mpa2Kgfcm2},
    {"const_g_ms2", Kind::PositiveDecimal, &Options::const_g_ms2},
    {"const_P0_KPa", Kind::PositiveDecimal, &Options::const_P0_KPa},
    {"pressureMainUnit", Kind::PressureUnit, &Options::pressureMainUnit},
    {"showAllVariant", Kind::Flag, &Options::showAllVariant},
    {"enableSync", Kind::Flag, &Options::enableSync},
    {"autoRestoreFormSize", Kind::Flag, &Options::autoRestoreFormSize},
    {"autoUpdate", Kind::Flag, &Options::autoUpdate},
    {"autoUpdateInterval", Kind::WholeNumber, &Options::autoUpdateInterval, 1, INT_MAX},
    {"maxActiveToolCount", Kind::WholeNumber, &Options::maxActiveToolCount, 1, INT_MAX},
    {"disableSwipe", Kind::Flag, &Options::disableSwipe},
}};

const Field* findField(std::string_view name) {
  for (const Field& field : kFields) {
    if (field.name == name) return &field;
  }
  return nullptr;
}

// Numbers in JSON may arrive as 20 or 20.0; both are the whole number 20.
std::optional<long long> wholeNumber(const Value& value) {
  if (value.is_number_integer()) {
    if (value.is_number_unsigned() && value.get<unsigned long long>() > static_cast<unsigned long long>(LLONG_MAX)) {
      return std::nullopt;
    }
    return value.get<long long>();
  }
  if (value.is_number_float()) {
    const double number = value.get<double>();
    if (std::isfinite(number) && std::trunc(number) == number && std::fabs(number) < 9e15) {
      return static_cast<long long>(number);
    }
  }
  return std::nullopt;
}

}  // namespace

Value optionsToJson(const Options& options) {
  Value json = Value::object();
  for (const Field& field : kFields) {
    std::visit([&](auto member) { json[std::string(field.name)] = options.*member; }, field.member);
  }
  return json;
}

bool isOptionField(std::string_view name) { return findField(name) != nullptr; }

bool isValidOptionValue(std::string_view name, const Value& value) {
  const Field* field = findField(name);
  if (field == nullptr) return false;
  switch (field->kind) {
    case Kind::WholeNumber: {
      const auto number = wholeNumber(value);
      return number && *number >= field->min && *number <= field->max;
    }
    case Kind::Flag:
      return value.is_boolean();
    case Kind::PositiveDecimal:
      return value.is_string() && isPlainPositiveDecimal(value.get<std::string>());
    case Kind::PressureUnit:
      return value == "MPa" || value == "KPa" || value == "mH2O";
  }
  return false;
}

void assignOption(Options& options, std::string_view name, const Value& value) {
  const Field* field = findField(name);
  if (field == nullptr) return;
  std::visit(
      [&](auto member) {
        using Type = std::remove_reference_t<decltype(options.*member)>;
        if constexpr (std::is_same_v<Type, int>) {
          options.*member = static_cast<int>(*wholeNumber(value));
        } else {
          options.*member = value.get<Type>();
        }
      },
      field->member);
}

}  // namespace hydrova::app
