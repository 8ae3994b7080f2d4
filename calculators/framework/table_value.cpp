#include "calculators/framework/table_value.h"

#include "core/display/record_decimal.h"
#include "core/display/text.h"
#include "core/formula/formula.h"

namespace hydrova::calc {

std::string tableNumber(const Value& cell, std::string_view table, std::size_t row, std::size_t column) {
  if (!finiteDecimalOf(cell)) {
    throw FormulaError("数据表" + std::string(table) + "第" + std::to_string(row + 1) + "行第" +
                       std::to_string(column + 1) + "列不是有效数字：" + valueText(cell));
  }
  return std::string(trimText(valueText(cell)));
}

}  // namespace hydrova::calc
