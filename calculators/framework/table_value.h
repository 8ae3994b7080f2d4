// Numbers read from a fetched table. A damaged or empty cell must stop the
// calculation with a message that says where the table is wrong, instead of
// going into a formula as a hole or a word.
#pragma once

#include "core/record/record.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace hydrova::calc {

// The cell as trimmed decimal text. Otherwise raises FormulaError
// "数据表<table>第<r>行第<c>列不是有效数字：<text>"; row and column are
// positions from 0, printed from 1 as a person reading the table counts.
std::string tableNumber(const Value& cell, std::string_view table, std::size_t row, std::size_t column);

}  // namespace hydrova::calc
