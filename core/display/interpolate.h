// Linear interpolation in a table of (x, y) points, extrapolating along the
// two end points outside the table.
#pragma once

#include "core/record/record.h"

#include <string>
#include <utility>
#include <vector>

namespace hydrova {

using Point = std::pair<Value, Value>;  // x, y as numbers or decimal text

struct Interpolation {
  std::string y;      // decimal text; "0" on failure
  std::string error;  // empty on success
};

// Sorts the points by x in place (the caller's list is reordered, as the
// tools that show their table rely on). A point at exactly x gives its y as
// given. Never raises: every failure is reported in `error`.
Interpolation interpolateLinear(std::vector<Point>& points, const Value& x);

}  // namespace hydrova
