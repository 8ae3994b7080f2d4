// How the shared hydraulic routines report a failure: never by raising, but
// by a result record whose `error` holds the failure's message, so that a
// calculator can toast it and stop.
#pragma once

#include "core/display/diagnostics.h"
#include "core/record/record.h"

#include <exception>
#include <span>
#include <string>
#include <string_view>

namespace hydrova::hydraulics {

struct FailureReport {
  std::string_view unknownFailure;    // the error when the failure carries no message
  std::string_view logPrefix = {};    // diagnostic line before the message; none when empty
  std::span<const std::string_view> emptyFields = {};  // result fields a failure still carries, as ""
};

// The error text of a caught failure.
inline std::string failureMessage(std::exception_ptr failure, std::string_view unknownFailure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    std::string_view message = error.what();
    if (!message.empty()) return std::string(message);
  } catch (...) {
  }
  return std::string(unknownFailure);
}

// Runs the routine's steps and turns any failure into its result record.
template <typename Steps>
Record reportingFailures(const FailureReport& report, Steps steps) {
  std::exception_ptr failure;
  try {
    return steps();
  } catch (...) {
    failure = std::current_exception();
  }
  std::string message = failureMessage(failure, report.unknownFailure);
  if (!report.logPrefix.empty()) logDiagnostic(std::string(report.logPrefix) + message);
  Record result = {{"error", message}};
  for (std::string_view field : report.emptyFields) result[std::string(field)] = "";
  return result;
}

}  // namespace hydrova::hydraulics
