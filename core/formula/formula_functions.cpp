#include "core/formula/formula_functions.h"

#include "core/formula/cut_to_places.h"
#include "core/formula/formula.h"
#include "core/formula/random_fraction.h"

#include <algorithm>
#include <array>
#include <string>

namespace hydrova::formula {
namespace {

using Arguments = std::span<const FormulaValue>;
using Implementation = FormulaValue (*)(Arguments, const DecimalContext&);

constexpr int kUnbounded = -1;

struct FunctionSpec {
  std::string_view name;
  int minArguments;
  int maxArguments;
  std::string_view countMessage;
  Implementation apply;
};

Decimal first(Arguments a) { return toDecimal(a[0]); }
Decimal second(Arguments a) { return toDecimal(a[1]); }

// Largest (or smallest) argument, exactly as given; NaN anywhere gives NaN.
FormulaValue extreme(Arguments arguments, bool largest) {
  Decimal best = toDecimal(arguments[0]);
  for (std::size_t i = 1; i < arguments.size() && !best.isNaN(); ++i) {
    Decimal candidate = toDecimal(arguments[i]);
    if (candidate.isNaN() || (largest ? candidate.gt(best) : candidate.lt(best))) best = std::move(candidate);
  }
  return best;
}

// The constants carry exactly these digits, more than a written number can.
const Decimal& piConstant() {
  static const Decimal value("3.14159265358979323846");
  return value;
}
const Decimal& eConstant() {
  static const Decimal value("2.71828182845904523536");
  return value;
}

// round(x, n): x to a whole number by the context's rounding mode. What n
// should mean was never settled and no built formula calls round, so it is
// evaluated with the other arguments but takes no part.
FormulaValue roundToWhole(Arguments a, const DecimalContext& c) { return first(a).roundToInteger(c.rounding); }

const std::array<FunctionSpec, 24> kFunctions{{
    {"ln", 1, 1, "ln函数需要一个参数", [](Arguments a, const DecimalContext& c) -> FormulaValue { return first(a).ln(c); }},
    {"lg", 1, 1, "lg函数需要c参数", [](Arguments a, const DecimalContext& c) -> FormulaValue { return first(a).log10(c); }},
    {"log", 2, 2, "log函数需要两个参数",
     [](Arguments a, const DecimalContext& c) -> FormulaValue { return first(a).log(second(a), c); }},
    {"sqrt", 1, 1, "sqrt函数需要一个参数", [](Arguments a, const DecimalContext& c) -> FormulaValue { return first(a).sqrt(c); }},
    {"sqr", 1, 1, "sqr函数需要一个参数",
     [](Arguments a, const DecimalContext& c) -> FormulaValue {
       const Decimal x = first(a);
       return x.times(x, c);
     }},
    {"abs", 1, 1, "abs函数需要一个参数",
     [](Arguments a, const DecimalContext& c) -> FormulaValue { return first(a).abs().roundToContext(c); }},
    {"sin", 1, 1, "sin函数需要一个参数", [](Arguments a, const DecimalContext& c) -> FormulaValue { return first(a).sin(c); }},
    {"cos", 1, 1, "cos函数需要一个参数", [](Arguments a, const DecimalContext& c) -> FormulaValue { return first(a).cos(c); }},
    {"tan", 1, 1, "tan函数需要一个参数", [](Arguments a, const DecimalContext& c) -> FormulaValue { return first(a).tan(c); }},
    {"asin", 1, 1, "asin函数需要一个参数", [](Arguments a, const DecimalContext& c) -> FormulaValue { return first(a).asin(c); }},
    {"acos", 1, 1, "acos函数需要一个参数", [](Arguments a, const DecimalContext& c) -> FormulaValue { return first(a).acos(c); }},
    {"atan", 1, 1, "atan函数需要一个参数", [](Arguments a, const DecimalContext& c) -> FormulaValue { return first(a).atan(c); }},
    {"max", 2, kUnbounded, "max函数需要至少两个参数",
     [](Arguments a, const DecimalContext&) -> FormulaValue { return extreme(a, true); }},
    {"min", 2, kUnbounded, "min函数需要至少两个参数",
     [](Arguments a, const DecimalContext&) -> FormulaValue { return extreme(a, false); }},
    {"round", 2, 2, "round函数需要两个参数", roundToWhole},
    {"tofixed", 2, 2, "tofixed函数需要两个参数",
     [](Arguments a, const DecimalContext&) -> FormulaValue { return cutToPlaces(a[0], a[1]); }},
    {"ceil", 1, 1, "ceil函数需要一个参数", [](Arguments a, const DecimalContext&) -> FormulaValue { return first(a).ceil(); }},
    {"floor", 1, 1, "floor函数需要一个参数", [](Arguments a, const DecimalContext&) -> FormulaValue { return first(a).floor(); }},
    {"sign", 1, 1, "sign函数需要一个参数", [](Arguments a, const DecimalContext&) -> FormulaValue { return first(a).sign(); }},
    {"exp", 1, 1, "exp函数需要一个参数", [](Arguments a, const DecimalContext& c) -> FormulaValue { return first(a).exp(c); }},
    {"pow", 2, 2, "pow函数需要两个参数",
     [](Arguments a, const DecimalContext& c) -> FormulaValue { return first(a).pow(second(a), c); }},
    {"random", 0, 0, "random函数不需要参数",
     [](Arguments, const DecimalContext& c) -> FormulaValue { return randomFraction(c.precision); }},
    {"pi", 0, 0, "pi函数不需要参数", [](Arguments, const DecimalContext&) -> FormulaValue { return piConstant(); }},
    {"e", 0, 0, "e函数不需要参数", [](Arguments, const DecimalContext&) -> FormulaValue { return eConstant(); }},
}};

}  // namespace

FormulaValue applyFunction(std::string_view name, Arguments arguments, const DecimalContext& context) {
  const auto entry = std::find_if(kFunctions.begin(), kFunctions.end(),
                                 [name](const FunctionSpec& candidate) { return candidate.name == name; });
  if (entry == kFunctions.end()) throw FormulaError("无法识别的函数: " + std::string(name));
  const auto count = static_cast<int>(arguments.size());
  if (count < entry->minArguments || (entry->maxArguments != kUnbounded && count > entry->maxArguments)) {
    throw FormulaError(std::string(entry->countMessage));
  }
  return entry->apply(arguments, context);
}

}  // namespace hydrova::formula
