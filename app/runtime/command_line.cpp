#include "app/runtime/command_line.h"

#include <stdexcept>
#include <string_view>

namespace hydrova::app {

CommandLine parseCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::invalid_argument(std::string(argument) + " needs a value");
      return argv[++i];
    };
    if (argument == "--profile") line.profileDir = value();
    else if (argument == "--service") line.serviceUrl = value();
    else if (argument == "--ca-bundle") line.caBundle = value();
    else line.rest.emplace_back(argument);
  }
  return line;
}

}  // namespace hydrova::app
