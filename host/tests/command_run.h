// What a subcommand of the hydrova program gave: its exit status and output.
#pragma once

#include <string>

namespace hydrova::host {

struct CommandRun {
  int status;
  std::string out;
  std::string err;
};

}  // namespace hydrova::host
