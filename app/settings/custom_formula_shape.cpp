#include "app/settings/custom_formula_shape.h"

#include "app/settings/plain_decimal.h"

namespace hydrova::app {
namespace {

constexpr std::size_t kMaxLabelBytes = 200;

bool isCoefficient(const Value& value) {
  if (value.is_string()) return isPlainNonNegativeDecimal(value.get<std::string>());
  if (value.is_number()) return value >= 0 && isPlainNonNegativeDecimal(valueText(value));
  return false;
}

// Unit (17, 34, 50) + style (256, 512) + logarithm (4096, 8192).
bool validFlags(const Value& value, int& style) {
  if (!value.is_number_integer()) return false;
  const long long flags = value.get<long long>();
  const long long unit = flags & 0xFF;
  const long long styleBits = flags & 0xF00;
  const long long logBits = flags & 0xF000;
  if ((flags & ~0xFFFFLL) != 0) return false;
  if (unit != 17 && unit != 34 && unit != 50) return false;
  if (styleBits != 256 && styleBits != 512) return false;
  if (logBits != 4096 && logBits != 8192) return false;
  style = styleBits == 256 ? 1 : 2;
  return true;
}

bool validRow(const Value& row) {
  if (!row.is_array() || row.size() != 11) return false;
  if (!row[0].is_number_integer() || row[0] < 1) return false;
  int style = 0;
  if (!validFlags(row[1], style)) return false;
  if (!isCoefficient(row[2]) || !isCoefficient(row[5]) || !isCoefficient(row[6])) return false;
  const Value& c = row[3];
  const Value& a1c = row[4];
  if (style == 1 && !(isCoefficient(c) && a1c.is_null())) return false;
  if (style == 2 && !(c.is_null() && isCoefficient(a1c))) return false;
  if (!row[7].is_string() || row[7].get<std::string>().size() > kMaxLabelBytes) return false;
  return row[8].is_null() && row[9].is_null() && row[10].is_null();
}

}  // namespace

bool isCustomFormulaList(const Value& value) {
  if (!value.is_array() || value.size() != 1) return false;
  const Value& rows = value[0];
  if (!rows.is_array() || rows.size() > kMaxCustomFormulas) return false;
  for (const Value& row : rows) {
    if (!validRow(row)) return false;
  }
  return true;
}

}  // namespace hydrova::app
