// Test helpers: settings and the diagnostic sink changed for one test and
// put back afterwards, so tests do not leak state into one another.
#pragma once

#include "core/calc_settings.h"
#include "core/display/diagnostics.h"

#include <string>
#include <vector>

namespace hydrova::testing {

class SettingsScope {
 public:
  explicit SettingsScope(const CalcSettings& settings = {}) : saved_(calcSettings()) {
    setCalcSettings(settings);
  }
  ~SettingsScope() { setCalcSettings(saved_); }
  SettingsScope(const SettingsScope&) = delete;
  SettingsScope& operator=(const SettingsScope&) = delete;

 private:
  CalcSettings saved_;
};

class DiagnosticCapture {
 public:
  DiagnosticCapture()
      : saved_(setDiagnosticSink([this](std::string_view line) { lines.emplace_back(line); })) {}
  ~DiagnosticCapture() { setDiagnosticSink(saved_); }
  DiagnosticCapture(const DiagnosticCapture&) = delete;
  DiagnosticCapture& operator=(const DiagnosticCapture&) = delete;

  std::vector<std::string> lines;

 private:
  DiagnosticSink saved_;
};

}  // namespace hydrova::testing
