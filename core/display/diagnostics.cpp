#include "core/display/diagnostics.h"

#include <iostream>
#include <utility>

namespace hydrova {
namespace {

void writeToStderr(std::string_view line) { std::cerr << line << '\n'; }

DiagnosticSink& currentSink() {
  static DiagnosticSink sink = writeToStderr;
  return sink;
}

}  // namespace

DiagnosticSink setDiagnosticSink(DiagnosticSink sink) {
  if (!sink) sink = writeToStderr;
  return std::exchange(currentSink(), std::move(sink));
}

void logDiagnostic(std::string_view line) { currentSink()(line); }

}  // namespace hydrova
