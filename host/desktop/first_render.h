// Waits until what a web view's page has just put into its document has
// been painted.
#pragma once

#include <webkit2/webkit2.h>

#include <functional>

namespace hydrova::host {

// `painted` runs once on the main thread, after the page's next two
// animation frames (by the second, the first has reached the screen).
// The view is referenced meanwhile.
void afterNextPaint(WebKitWebView* view, std::function<void()> painted);

}  // namespace hydrova::host
