#include "core/display/interpolate.h"

#include "core/decimal/decimal.h"
#include "core/display/record_decimal.h"
#include "core/formula/formula.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace hydrova {
namespace {

// y(a) + ((x - x(a))·(y(b) - y(a)))/(x(b) - x(a)): the line through a and b,
// which interpolates between them and extrapolates beyond them alike.
std::string alongLine(const Point& a, const Point& b, const std::string& x) {
  const std::string xa = valueText(a.first), ya = valueText(a.second);
  const std::string xb = valueText(b.first), yb = valueText(b.second);
  return evalDecimal(ya + "+((" + x + "-" + xa + ")*(" + yb + "-" + ya + "))/(" + xb + "-" + xa + ")");
}

// The same line written from the first point backwards, as the lower end
// extrapolates: y0 - ((x0 - x)·(y1 - y0))/(x1 - x0).
std::string belowFirst(const Point& p0, const Point& p1, const std::string& x) {
  const std::string x0 = valueText(p0.first), y0 = valueText(p0.second);
  const std::string x1 = valueText(p1.first), y1 = valueText(p1.second);
  return evalDecimal(y0 + "-((" + x0 + "-" + x + ")*(" + y1 + "-" + y0 + "))/(" + x1 + "-" + x0 + ")");
}

// NaN and Infinity have no place on a line and no order to sort by.
Decimal finiteOf(const Value& value) {
  Decimal number = decimalOf(value);
  if (!number.isFinite()) throw DecimalError::invalidArgument(valueText(value));
  return number;
}

void sortByX(std::vector<Point>& points) {
  // Every x is read before anything moves, so a bad point leaves the
  // caller's list as it was.
  std::vector<std::pair<Decimal, std::size_t>> keyed;
  keyed.reserve(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) keyed.emplace_back(finiteOf(points[i].first), i);
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first.lt(b.first); });
  std::vector<Point> sorted;
  sorted.reserve(points.size());
  for (const auto& entry : keyed) sorted.push_back(std::move(points[entry.second]));
  points = std::move(sorted);
}

std::string interpolate(std::vector<Point>& points, const Value& xValue) {
  sortByX(points);
  const Decimal x = finiteOf(xValue);
  for (const Point& point : points) {
    if (decimalOf(point.first).eq(x)) return valueText(point.second);
  }
  // One point gives no line to follow unless x lies on it.
  if (points.size() < 2) throw std::invalid_argument("插值至少需要两个不同的点");

  const std::string xText = valueText(xValue);
  if (x.lt(decimalOf(points.front().first))) return belowFirst(points[0], points[1], xText);
  if (x.gt(decimalOf(points.back().first))) {
    return alongLine(points[points.size() - 2], points.back(), xText);
  }
  std::size_t s = 1;
  while (!decimalOf(points[s].first).gt(x)) ++s;
  return alongLine(points[s - 1], points[s], xText);
}

}  // namespace

Interpolation interpolateLinear(std::vector<Point>& points, const Value& x) {
  if (points.empty()) return {"0", "输入列表不能为空"};
  try {
    return {interpolate(points, x), ""};
  } catch (const std::exception& failure) {
    std::string message = failure.what();
    return {"0", message.empty() ? "插值计算过程发生未知错误！" : message};
  }
}

}  // namespace hydrova
