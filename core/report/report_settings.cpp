#include "core/report/report_settings.h"

namespace hydrova {
namespace {
ReportSettings& current() {
  static ReportSettings settings;
  return settings;
}
}  // namespace

const ReportSettings& reportSettings() { return current(); }
void setReportSettings(const ReportSettings& settings) { current() = settings; }

}  // namespace hydrova
