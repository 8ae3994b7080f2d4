// Evaluates a syntax tree in the formula context.
#pragma once

#include "core/decimal/decimal.h"
#include "core/formula/formula_bindings.h"
#include "core/formula/formula_value.h"
#include "core/formula/syntax_tree.h"

namespace hydrova::formula {

FormulaValue evaluateTree(const SyntaxTree& tree, const DecimalContext& context, const NormalisedBindings& bindings);

}  // namespace hydrova::formula
