// Diagnostic lines of the calculation core (conversion failures, reports
// with unfilled markers). They are meant for developers only, so the core
// hands them to a replaceable sink instead of doing I/O itself; the default
// sink writes to stderr.
#pragma once

#include <functional>
#include <string_view>

namespace hydrova {

using DiagnosticSink = std::function<void(std::string_view line)>;

// Replaces the sink; an empty function restores the stderr default.
// Returns the sink that was in place, so a caller can put it back.
DiagnosticSink setDiagnosticSink(DiagnosticSink sink);

void logDiagnostic(std::string_view line);

}  // namespace hydrova
