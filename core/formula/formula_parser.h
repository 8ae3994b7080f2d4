// Turns formula text into a syntax tree. Syntax errors are FormulaError
// messages ending in " at character N", N being where the parser stood.
#pragma once

#include "core/formula/syntax_tree.h"

#include <string_view>

namespace hydrova::formula {

SyntaxTree parseFormula(std::string_view text);

}  // namespace hydrova::formula
