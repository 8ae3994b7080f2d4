// The user settings the report renderer reads. The application's settings
// store pushes them here whenever they change; until then the defaults hold.
#pragma once

namespace hydrova {

struct ReportSettings {
  bool showAllVariant = false;  // append the list of all state fields
};

const ReportSettings& reportSettings();
void setReportSettings(const ReportSettings& settings);

}  // namespace hydrova
