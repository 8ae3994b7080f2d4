// Runs the built program as a user would, without a shell, and collects
// what it prints.
#pragma once

#include <string>
#include <vector>

namespace hydrova::host::test {

struct ProgramRun {
  int status = -1;  // exit status, or -1 when it did not exit normally
  std::string out;
};

// Waits for the program to end; standard error is passed through.
ProgramRun runProgram(const std::vector<std::string>& argv);

}  // namespace hydrova::host::test
