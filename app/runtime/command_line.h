// The options the application model takes from the command line.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hydrova::app {

struct CommandLine {
  std::optional<std::filesystem::path> profileDir;  // --profile DIR: where the store lives
  std::optional<std::string> serviceUrl;            // --service URL: a private deployment
  std::optional<std::filesystem::path> caBundle;    // --ca-bundle FILE: its trusted roots
  std::vector<std::string> rest;                    // everything else, in order
};

// Throws std::invalid_argument when one of the options lacks its value.
CommandLine parseCommandLine(int argc, const char* const* argv);

}  // namespace hydrova::app
