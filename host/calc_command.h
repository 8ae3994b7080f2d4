// `hydrova calc TOOL --inputs FILE.json [--report] [--set KEY=VALUE …]`:
// runs one calculator against a service started in-process on loopback with
// the shipped reference data, restores the inputs over the defaults,
// calculates, and prints {"state", "display"} (and "report") as JSON. A tool
// with a row list takes its rows as it takes a saved record back: the count
// `I_总行数` and the fields of rows 1 … count ("S_管件数量2").
#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

namespace hydrova::host {

// --set changes a setting (pressureMainUnit=KPa, decimalPlaces=3). Exit
// status 0 on success; 1 with the toast's message when the data cannot be
// had or the calculation or report fails; 2 for a usage error.
int runCalcCommand(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err);

}  // namespace hydrova::host
