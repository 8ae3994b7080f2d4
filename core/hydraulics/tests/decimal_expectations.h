// Comparing decimal results with reference values within a relative bound.
#pragma once

#include "core/decimal/decimal.h"
#include "core/record/record.h"

#include <gtest/gtest.h>

#include <string>

namespace hydrova::testing_support {

// actual: a result field (decimal text); expected: reference decimal text.
inline testing::AssertionResult nearlyEqual(const Value& actualValue, const std::string& expected,
                                            const char* relativeBound) {
  std::string actual = valueText(actualValue);
  if (!Decimal::isValidText(actual)) return testing::AssertionFailure() << "not a number: " << actual;
  Decimal a(actual);
  Decimal e(expected);
  Decimal allowed = e.abs().times(Decimal(relativeBound));
  if (a.minus(e).abs().lte(allowed)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << actual << " differs from " << expected << " by more than "
                                     << relativeBound << " relative";
}

// A result field as a double, for checks against double-precision formulas.
inline double numberOf(const Value& value) { return Decimal(valueText(value)).toNumber(); }

}  // namespace hydrova::testing_support
