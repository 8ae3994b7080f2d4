#include "core/calc_settings.h"

namespace hydrova {
namespace {
CalcSettings& current() {
  static CalcSettings settings;
  return settings;
}
}  // namespace

const CalcSettings& calcSettings() { return current(); }
void setCalcSettings(const CalcSettings& settings) { current() = settings; }

}  // namespace hydrova
