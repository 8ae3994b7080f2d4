// The hydrova program: the first argument names a subcommand; without one
// it opens the desktop window, or serves browser mode where there is no
// display to open it on.
#include "host/browser_command.h"
#include "host/calc_command.h"
#include "host/desktop_command.h"
#include "host/eval_command.h"

#include <array>
#include <iostream>
#include <span>
#include <string_view>
#include <vector>

namespace {

using Command = int (*)(std::span<const std::string_view> arguments);

struct Subcommand {
  std::string_view name;
  Command run;
};

const std::array<Subcommand, 4> kSubcommands{{
    {"eval", [](std::span<const std::string_view> arguments) {
       return hydrova::host::runEvalCommand(arguments, std::cin, std::cout, std::cerr);
     }},
    {"--browser", [](std::span<const std::string_view> arguments) {
       return hydrova::host::runBrowserCommand(arguments, std::cout, std::cerr);
     }},
    {"calc", [](std::span<const std::string_view> arguments) {
       return hydrova::host::runCalcCommand(arguments, std::cout, std::cerr);
     }},
    {"desktop", [](std::span<const std::string_view> arguments) {
       return hydrova::host::runDesktopCommand(arguments, std::cout, std::cerr);
     }},
}};

std::string_view defaultCommand() { return hydrova::host::desktopAvailable() ? "desktop" : "--browser"; }

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  std::span<const std::string_view> rest(arguments);
  std::string_view name;
  if (!rest.empty()) {
    for (const auto& subcommand : kSubcommands) {
      if (subcommand.name == rest.front()) {
        name = rest.front();
        rest = rest.subspan(1);
        break;
      }
    }
  }
  if (name.empty()) name = defaultCommand();
  for (const auto& subcommand : kSubcommands) {
    if (subcommand.name == name) return subcommand.run(rest);
  }
  return 2;
}
