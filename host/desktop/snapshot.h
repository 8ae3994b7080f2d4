// A picture of what a web view shows, written as PNG.
#pragma once

#include <webkit2/webkit2.h>

#include <filesystem>
#include <functional>
#include <string>

namespace hydrova::host {

// `done` runs on the main thread with an empty text on success, else what
// went wrong.
void saveSnapshot(WebKitWebView* view, const std::filesystem::path& file, std::function<void(std::string error)> done);

}  // namespace hydrova::host
