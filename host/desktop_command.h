// `hydrova [desktop] [--profile DIR] [--service URL] [--ca-bundle FILE]`:
// the application in its own desktop window. Starts the embedded service
// (unless --service names one) and the application model, opens the
// window on hydrova://app/index.html and runs until the window is closed.
//
// For tests and measurements only, never needed to use the program:
//   --screenshot FILE        after the first render, save the window's
//                            picture as PNG (with --screenshot-when, once a
//                            CSS selector matches in the page)
//   --send-command JSON      after the first render, hand the model this
//                            view-protocol command as if the page sent it
//   --exit-after-first-render  close once the first render (and any
//                            screenshot) is done
//   --startup-report         print the time to the first render and the
//                            resident memory of the host and the web view
#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

namespace hydrova::host {

// GTK can open a window here: a display is named and GTK initialises.
bool desktopAvailable();

// `arguments` are the ones after the subcommand. Returns the exit status:
// 0 when the window was closed, 1 when something could not be started (a
// fatal message says what), 2 for a usage error.
int runDesktopCommand(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err);

}  // namespace hydrova::host
